// Resource identifiers shared by bemo.rc and the code. Plain #defines so the
// resource compiler reads them too.
#pragma once

// Icons (.ico files): the program, the two tray states, the settings dialog.
#define IDI_APP 1
#define IDI_TRAY_RUNNING 101
#define IDI_TRAY_PAUSED 102
#define IDI_ALSET 103

// Built-in pictures, GIF images in RCDATA resources, drawn for every display
// scale: the first identifier holds the picture at 100 %, the next ones at
// 125, 150, 175 and 200 % (sizes below at 100 %).
#define IDG_SCALE_COUNT 5
#define IDG_INFO 210        // 64 x 64 information icon of the reminder
#define IDG_REST_LOGO 220   // 148 x 160 logo of the rest window
// The password dialog's icon, one picture per pixel size: 16, 20, 24, 28,
// 32, 40, 48, 56 and 64.
#define IDG_DIALOG_ICON 230
#define IDG_DIALOG_ICON_COUNT 9

// Image strips, 16 x 16 images side by side, by scale as above: a GIF of
// the colours and one of the alpha as grey levels (its identifier + 10).
#define IDG_MENU_IMAGES 250  // 10 images of the tray menu (index = menu image)
#define IDG_ALSET_IMAGES 270 // 15 images of the settings dialog's image list
#define IDG_STRIP_ALPHA 10
