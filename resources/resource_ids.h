// Resource identifiers shared by bemo.rc and the code. Plain #defines so the
// resource compiler reads them too.
#pragma once

// Icons (.ico files): the program, the two tray states, the settings dialog.
#define IDI_APP 1
#define IDI_TRAY_RUNNING 101
#define IDI_TRAY_PAUSED 102
#define IDI_ALSET 103

// Built-in pictures, GIF images in RCDATA resources.
#define IDG_INFO 201        // 64 x 64 information icon of the reminder
#define IDG_REST_LOGO 202   // 148 x 160 logo of the rest window
#define IDG_DIALOG_ICON 203 // 16 x 16 icon of the password dialog

// Image strips: 32-bit bitmaps with alpha, 16 x 16 images side by side.
#define IDB_MENU_IMAGES 301  // 10 images of the tray menu (index = menu image)
#define IDB_ALSET_IMAGES 302 // 15 images of the settings dialog's image list
