#!/usr/bin/env python3
"""Draws the program's built-in pictures and writes them into resources/.

Every picture is drawn with flat shapes at eight times its size and then
averaged down, which gives clean anti-aliased edges. Every picture that a
window shows is drawn for each display scale (100, 125, 150, 175 and 200 %,
the -NNN in the names below), so no window has to stretch a bitmap made for
another scale. Sizes are given at 100 %. Outputs:

  info-NNN.gif      64 x 64 information picture of the reminder window
  rest_logo-NNN.gif 148 x 160 logo of the rest window (stopwatch; the
                    countdown digits lie on its white face, the hidden hot
                    spot on its crown)
  dialog-SS.gif     icon of the password dialog (padlock), SS = 16 to 64
                    pixels: the small and large icon at every scale
  app.ico           program icon, 16/32/48
  tray_running.ico  tray icon while the service runs, 16 to 32
  tray_paused.ico   tray icon while the service pauses, 16 to 32
  alset.ico         settings window icon in 16 colours, 16 to 64 (32 x 32
                    at 100 %)
  menu_images-NNN.gif, menu_images_alpha-NNN.gif
                    10 tray-menu images, 16 x 16 each: colours, and alpha
                    as grey levels
  alset_images-NNN.gif, alset_images_alpha-NNN.gif
                    15 settings-dialog images, 16 x 16 each, the same way

Usage: draw_images.py [--out DIR] [--preview FILE.png]
Needs Python 3 and PIL (Debian: python3-pil). The build does not run this
script; its outputs are kept in the repository beside it.
"""

import argparse
import math
import os
import struct

from PIL import Image, ImageDraw

SS = 8  # supersampling factor

# Palette: flat colours shared by every picture.
GREEN = (46, 160, 90)
GREEN_DARK = (28, 112, 62)
GREEN_MID = (110, 190, 135)
GREEN_LIGHT = (214, 238, 220)
BLUE = (47, 128, 237)
BLUE_DARK = (30, 88, 180)
BLUE_LIGHT = (190, 220, 250)
RED = (226, 68, 72)
AMBER = (236, 160, 50)
AMBER_DARK = (176, 110, 20)
YELLOW = (246, 196, 64)
ICE = (64, 170, 225)
INDIGO = (92, 100, 196)
PURPLE = (134, 98, 214)
GREY = (128, 136, 148)
GREY_LIGHT = (196, 202, 210)
INK = (52, 60, 74)
FACE = (253, 252, 246)
WHITE = (255, 255, 255)
CLEAR = (0, 0, 0, 0)

# Backgrounds the GIF pictures are shown on: their edge pixels are blended
# with these, since a GIF pixel is either opaque or transparent.
MONEY_GREEN = (192, 220, 192)  # rest window panel
BUTTON_FACE = (240, 240, 240)  # reminder window panel


def rgba(c):
    return c if len(c) == 4 else c + (255,)


class Art:
    """A picture drawn in its own pixel units on a supersampled canvas."""

    def __init__(self, width, height, ss=SS, scale=1.0):
        self.w, self.h = round(width * scale), round(height * scale)
        self.ss = ss * scale
        self.img = Image.new("RGBA", (self.w * ss, self.h * ss), CLEAR)
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * self.ss

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1) - 1, self.s(y1) - 1]

    def circle(self, cx, cy, r, fill):
        self.d.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=rgba(fill))

    def ring(self, cx, cy, r, width, fill):
        self.d.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), outline=rgba(fill),
                       width=max(1, round(self.s(width))))

    def rect(self, x0, y0, x1, y1, fill, radius=0):
        if radius:
            self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.s(radius), fill=rgba(fill))
        else:
            self.d.rectangle(self.box(x0, y0, x1, y1), fill=rgba(fill))

    def poly(self, points, fill):
        self.d.polygon([(self.s(x), self.s(y)) for x, y in points], fill=rgba(fill))

    def line(self, points, width, fill, caps=True):
        pts = [(self.s(x), self.s(y)) for x, y in points]
        self.d.line(pts, fill=rgba(fill), width=max(1, round(self.s(width))), joint="curve")
        if caps:
            for x, y in points:
                self.circle(x, y, width / 2, fill)

    def arc(self, cx, cy, r, start, end, width, fill, caps=True):
        """Arc of the circle's centre line; angles clockwise from 3 o'clock."""
        ro = r + width / 2
        self.d.arc(self.box(cx - ro, cy - ro, cx + ro, cy + ro), start, end, fill=rgba(fill),
                   width=max(1, round(self.s(width))))
        if caps:
            for a in (start, end):
                t = math.radians(a)
                self.circle(cx + r * math.cos(t), cy + r * math.sin(t), width / 2, fill)

    def arrow_head(self, tip, direction, length, width, fill):
        """Triangle with its tip at `tip`, pointing along `direction` (degrees)."""
        t = math.radians(direction)
        dx, dy = math.cos(t), math.sin(t)
        bx, by = tip[0] - dx * length, tip[1] - dy * length
        px, py = -dy * width / 2, dx * width / 2
        self.poly([tip, (bx + px, by + py), (bx - px, by - py)], fill)

    def arc_arrow(self, cx, cy, r, start, end, width, fill, head=4.2, head_width=4.8, at_start=False):
        """Clockwise arc from `start` to `end` with an arrow head at one end."""
        span = math.degrees(head * 0.55 / r)
        if at_start:
            self.arc(cx, cy, r, start + span, end, width, fill)
            a = math.radians(start + span)
            direction = start + span - 90
        else:
            self.arc(cx, cy, r, start, end - span, width, fill)
            a = math.radians(end - span)
            direction = end - span + 90
        base = (cx + r * math.cos(a), cy + r * math.sin(a))
        t = math.radians(direction)
        self.arrow_head((base[0] + math.cos(t) * head * 0.75, base[1] + math.sin(t) * head * 0.75), direction, head,
                        head_width, fill)

    def leaf(self, x, y, angle, length, width, fill, vein=None):
        """A pointed leaf growing from (x, y) along `angle`."""
        t = math.radians(angle)
        dx, dy = math.cos(t), math.sin(t)
        pts = []
        steps = 24
        for side in (1, -1):
            rng = range(steps + 1) if side == 1 else range(steps, -1, -1)
            for i in rng:
                u = i / steps
                off = side * width / 2 * math.sin(math.pi * u) ** 0.9 * (1.0 - 0.25 * u)
                pts.append((x + dx * length * u - dy * off, y + dy * length * u + dx * off))
        self.poly(pts, fill)
        if vein:
            self.line([(x + dx * length * 0.1, y + dy * length * 0.1), (x + dx * length * 0.78, y + dy * length * 0.78)],
                      max(0.6, width * 0.08), vein)

    def rotated_rect(self, cx, cy, length, width, angle, fill, start=0.0):
        """Bar from `start` to `start + length` along `angle` out of (cx, cy)."""
        t = math.radians(angle)
        dx, dy = math.cos(t), math.sin(t)
        px, py = -dy * width / 2, dx * width / 2
        a = (cx + dx * start, cy + dy * start)
        b = (cx + dx * (start + length), cy + dy * (start + length))
        self.poly([(a[0] + px, a[1] + py), (b[0] + px, b[1] + py), (b[0] - px, b[1] - py),
                   (a[0] - px, a[1] - py)], fill)

    def result(self):
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.BOX)
        return small.convert("RGBA")


# --- Small images (16 x 16 units) -------------------------------------------

def moon(a):
    a.circle(8, 8, 6.5, INDIGO)
    a.circle(11, 5, 5.2, CLEAR)
    a.circle(12.6, 3.4, 1.0, YELLOW)


def snowflake(a):
    for k in range(3):
        ang = 90 + k * 60
        t = math.radians(ang)
        dx, dy = math.cos(t) * 6.2, math.sin(t) * 6.2
        a.line([(8 - dx, 8 - dy), (8 + dx, 8 + dy)], 1.5, ICE)
    for k in range(6):
        ang = math.radians(90 + k * 60)
        bx, by = 8 + math.cos(ang) * 3.6, 8 + math.sin(ang) * 3.6
        for side in (-1, 1):
            t = ang + side * math.radians(45)
            a.line([(bx, by), (bx + math.cos(t) * 2.3, by + math.sin(t) * 2.3)], 1.2, ICE)


def gear(a, cx=8, cy=8, r=4.8, color=GREY, hole=2.0, teeth=8, tooth=2.2, tw=2.6):
    for k in range(teeth):
        a.rotated_rect(cx, cy, tooth + 1.0, tw, k * 360 / teeth + 360 / teeth / 2, color, start=r - 1.0)
    a.circle(cx, cy, r, color)
    a.circle(cx, cy, hole, CLEAR)


def pause_disc(a):
    a.circle(8, 8, 7, AMBER)
    a.rect(5, 4.5, 7, 11.5, WHITE, 0.5)
    a.rect(9, 4.5, 11, 11.5, WHITE, 0.5)


def neutral(a):
    a.ring(8, 8, 4.2, 1.4, GREY_LIGHT)
    a.circle(8, 8, 1.4, GREY_LIGHT)


def info_disc(a):
    a.circle(8, 8, 7, BLUE)
    a.circle(8, 4.6, 1.25, WHITE)
    a.rect(7, 6.7, 9, 12.3, WHITE, 0.6)


def close_disc(a):
    a.circle(8, 8, 7, RED)
    a.line([(5.2, 5.2), (10.8, 10.8)], 1.9, WHITE)
    a.line([(10.8, 5.2), (5.2, 10.8)], 1.9, WHITE)


def power(a, color=RED):
    a.arc(8, 8.6, 5.4, -50, 230, 1.9, color)
    a.line([(8, 1.9), (8, 7.6)], 1.9, color)


def monitor(a):
    a.rect(1, 2, 15, 12, BLUE_DARK, 1.2)
    a.rect(2.5, 3.5, 13.5, 10.5, BLUE_LIGHT, 0.4)
    a.poly([(2.5, 10.5), (8, 5.5), (13.5, 10.5)], (150, 196, 244))
    a.rect(7, 12, 9, 13.5, GREY)
    a.rect(4, 13.5, 12, 15, GREY, 0.6)


def undo_arrow(a, color=GREEN):
    a.arc_arrow(8.5, 8.5, 5.0, 185, 450, 2.0, color, at_start=True)


def plus_disc(a):
    a.circle(8, 8, 7, GREEN)
    a.rect(7, 3.8, 9, 12.2, WHITE, 0.4)
    a.rect(3.8, 7, 12.2, 9, WHITE, 0.4)


def minus_disc(a):
    a.circle(8, 8, 7, RED)
    a.rect(3.8, 7, 12.2, 9, WHITE, 0.4)


def pencil(a):
    # A pencil lying from bottom-left to top-right.
    a.rotated_rect(3.2, 12.8, 10.5, 4.0, -45, AMBER, start=2.6)
    a.rotated_rect(3.2, 12.8, 1.8, 4.0, -45, (240, 128, 128), start=11.6)
    a.rotated_rect(3.2, 12.8, 1.2, 4.0, -45, GREY_LIGHT, start=10.9)
    t = math.radians(-45)
    dx, dy = math.cos(t), math.sin(t)
    px, py = -dy * 2.0, dx * 2.0
    base = (3.2 + dx * 2.6, 12.8 + dy * 2.6)
    a.poly([(2.0, 14.0), (base[0] + px, base[1] + py), (base[0] - px, base[1] - py)], (238, 214, 170))
    a.poly([(2.0, 14.0), (2.0 + dx * 1.6 + px * 0.45, 14.0 + dy * 1.6 + py * 0.45),
            (2.0 + dx * 1.6 - px * 0.45, 14.0 + dy * 1.6 - py * 0.45)], INK)
    a.rotated_rect(3.2, 12.8, 8.1, 1.0, -45, AMBER_DARK, start=2.6)


def floppy(a):
    a.poly([(1.5, 2.5), (12, 2.5), (14.5, 5), (14.5, 13.5), (13.5, 14.5), (2.5, 14.5), (1.5, 13.5)], BLUE_DARK)
    a.rect(4, 2.5, 11.5, 7, WHITE, 0.3)
    a.rect(9, 3.3, 10.6, 6.2, BLUE_DARK)
    a.rect(3.8, 9.3, 12.2, 14.5, BLUE_LIGHT, 0.6)
    a.rect(5, 11, 11, 11.8, BLUE)


def tick(a):
    a.line([(2.8, 8.6), (6.3, 12.1), (13.2, 4.2)], 2.4, GREEN)


def cross(a):
    a.line([(3.8, 3.8), (12.2, 12.2)], 2.4, RED)
    a.line([(12.2, 3.8), (3.8, 12.2)], 2.4, RED)


def none_mode(a):
    a.ring(8, 8, 5.6, 1.6, GREY)
    a.line([(4.2, 11.8), (11.8, 4.2)], 1.6, GREY)


def tea_cup(a):
    a.line([(5.2, 1.2), (4.4, 2.5), (5.2, 3.8)], 1.0, GREEN_MID)
    a.line([(8.4, 1.2), (7.6, 2.5), (8.4, 3.8)], 1.0, GREEN_MID)
    a.ring(12.2, 8.4, 2.3, 1.5, GREEN_DARK)
    a.rect(1.8, 5, 12.6, 13, GREEN, 3.6)
    a.rect(1.8, 5, 12.6, 9, GREEN)
    a.rect(1.8, 5, 12.6, 6.4, GREEN_DARK)
    a.rect(0.8, 13.6, 15.2, 15, GREEN_DARK, 0.7)


def log_off(a):
    a.poly([(2, 1.8), (9.5, 1.8), (9.5, 5.2), (8, 5.2), (8, 3.3), (3.5, 3.3), (3.5, 12.7), (8, 12.7), (8, 10.8),
            (9.5, 10.8), (9.5, 14.2), (2, 14.2)], GREY)
    a.line([(6, 8), (11.5, 8)], 2.0, AMBER)
    a.arrow_head((15, 8), 0, 4.2, 5.6, AMBER)


def restart(a):
    a.arc_arrow(8, 8.5, 5.3, 320, 640, 2.0, BLUE)


def run_program(a):
    a.rect(1, 2, 15, 14, PURPLE, 1.4)
    a.rect(2.4, 5, 13.6, 12.6, WHITE, 0.4)
    a.circle(3.4, 3.5, 0.6, WHITE)
    a.circle(5.2, 3.5, 0.6, WHITE)
    a.poly([(6.2, 6.3), (6.2, 11.5), (10.8, 8.9)], GREEN)


def reload(a):
    a.arc_arrow(8, 8, 5.4, 195, 345, 2.0, GREEN)
    a.arc_arrow(8, 8, 5.4, 15, 165, 2.0, GREEN)


def small(fn, scale=1.0):
    a = Art(16, 16, scale=scale)
    fn(a)
    return a.result()


MENU_IMAGES = [moon, snowflake, gear, pause_disc, neutral, info_disc, close_disc, power, monitor, undo_arrow]
ALSET_IMAGES = [plus_disc, minus_disc, pencil, floppy, tick, cross, none_mode, tea_cup, snowflake, moon, power,
                log_off, restart, run_program, reload]


# --- Clocks -----------------------------------------------------------------

def clock_face(a, cx, cy, r, rim, rim_color, hands=True, ticks=True, hand_color=INK):
    a.circle(cx, cy, r, rim_color)
    a.circle(cx, cy, r - rim, FACE)
    if ticks:
        for k in range(4):
            a.rotated_rect(cx, cy, r * 0.14, max(1.0, r * 0.07), k * 90, rim_color, start=r - rim - r * 0.2)
    if hands:
        a.line([(cx, cy), (cx, cy - (r - rim) * 0.72)], max(1.2, r * 0.11), hand_color)
        a.line([(cx, cy), (cx + (r - rim) * 0.5, cy + (r - rim) * 0.18)], max(1.2, r * 0.11), hand_color)
        a.circle(cx, cy, max(1.0, r * 0.1), hand_color)


def tray_icon(size, paused):
    """The small design (16 units) below 32 pixels, the large one (32 units) from 32 on."""
    units = 16 if size < 32 else 32
    a = Art(units, units, scale=size / units)
    c = units / 2
    rim_color = AMBER if paused else GREEN
    if units == 16:
        clock_face(a, c, c, 7.6, 1.9, rim_color, hands=not paused, ticks=False)
    else:
        clock_face(a, c, c, 15.4, 3.2, rim_color, hands=not paused)
    if paused:
        u = units / 32
        a.rect(c - 5.2 * u, c - 6 * u, c - 1.6 * u, c + 6 * u, AMBER_DARK, 0.8 * u)
        a.rect(c + 1.6 * u, c - 6 * u, c + 5.2 * u, c + 6 * u, AMBER_DARK, 0.8 * u)
    return a.result()


def stopwatch(a, cx, cy, r, detail=True):
    """The program's emblem: a stopwatch with a green sprout at its shoulder."""
    u = r / 64.0
    # A sprout growing from the case at the upper right.
    bx, by = cx + (r - 4 * u) * math.cos(math.radians(-45)), cy + (r - 4 * u) * math.sin(math.radians(-45))
    a.line([(bx, by), (bx + 6 * u, by - 7 * u)], 3 * u, GREEN_DARK)
    a.leaf(bx + 5 * u, by - 6 * u, -35, 30 * u, 17 * u, GREEN_MID, GREEN_DARK)
    a.leaf(bx + 5 * u, by - 6 * u, -115, 17 * u, 10 * u, GREEN_MID, GREEN_DARK)
    # Crown and stem.
    a.rect(cx - 6 * u, cy - r - 12 * u, cx + 6 * u, cy - r + 4 * u, GREEN_DARK)
    a.rect(cx - 16 * u, cy - r - 23 * u, cx + 16 * u, cy - r - 11 * u, GREEN_DARK, 4 * u)
    # Side button at the upper left.
    a.rotated_rect(cx, cy, 10 * u, 7 * u, -135, GREEN_DARK, start=r - 3 * u)
    # Case and face.
    a.circle(cx, cy, r, GREEN)
    a.circle(cx, cy, r - 8 * u, FACE)
    if detail:
        a.ring(cx, cy, r - 8 * u, 1.2 * u, GREEN_LIGHT)
        for k in range(12):
            major = k % 3 == 0
            a.rotated_rect(cx, cy, (9 if major else 5) * u, (3.2 if major else 2.0) * u, k * 30 - 90,
                           GREEN_DARK if major else GREY_LIGHT, start=r - (20 if major else 16) * u)
        # The time still left: a soft track and the green share of it.
        a.arc(cx, cy, 36 * u, 0, 360, 3 * u, GREEN_LIGHT, caps=False)
        a.arc(cx, cy, 36 * u, -90, 150, 3 * u, GREEN_MID)


def rest_logo(scale=1.0):
    a = Art(148, 160, ss=4, scale=scale)
    # The countdown (label at 54..94 x 68..109 of the picture) sits in the middle
    # of the face; the hot spot (52..94 x 4..16) on the crown.
    stopwatch(a, 74, 90, 64)
    return a.result()


def app_icon(size):
    a = Art(size, size)
    if size <= 16:
        a.rect(6, 0.3, 10, 2.6, GREEN_DARK, 0.8)
        a.rect(7.2, 2, 8.8, 3.5, GREEN_DARK)
        clock_face(a, 8, 9.2, 6.8, 1.7, GREEN, ticks=False)
        return a.result()
    k = size / 48
    # Stopwatch fitted into the square: radius and centre in the icon's units.
    r = 19.5 * k
    stopwatch(a, size / 2 - 0.5 * k, size / 2 + 4 * k, r, detail=False)
    cx, cy = size / 2 - 0.5 * k, size / 2 + 4 * k
    face = r - 8 * r / 64
    a.line([(cx, cy), (cx, cy - face * 0.7)], 2.4 * k, INK)
    a.line([(cx, cy), (cx + face * 0.5, cy + face * 0.2)], 2.4 * k, INK)
    a.circle(cx, cy, 2.2 * k, INK)
    for q in range(4):
        a.rotated_rect(cx, cy, 3.2 * k, 1.8 * k, q * 90, GREEN, start=face - 4.2 * k)
    return a.result()


def alset_icon(size=32):
    a = Art(32, 32, scale=size / 32)
    clock_face(a, 14, 14, 13.2, 2.8, GREEN)
    gear(a, cx=24, cy=24, r=5.2, color=INK, hole=2.1, teeth=8, tooth=2.2, tw=3.0)
    return a.result()


def padlock(size=16):
    a = Art(16, 16, scale=size / 16)
    a.arc(8, 6.8, 3.6, 180, 360, 1.9, GREY, caps=False)
    a.rect(3.5, 6.5, 5.4, 8, GREY)
    a.rect(10.6, 6.5, 12.5, 8, GREY)
    a.rect(2.2, 7.5, 13.8, 15, AMBER, 1.6)
    a.rect(2.2, 7.5, 13.8, 8.7, YELLOW, 0.8)
    a.circle(8, 10.7, 1.3, AMBER_DARK)
    a.rect(7.4, 11, 8.6, 13.3, AMBER_DARK)
    return a.result()


def info_icon(scale=1.0):
    a = Art(64, 64, scale=scale)
    a.circle(32, 32, 30, BLUE)
    a.ring(32, 32, 27.5, 1.2, (92, 156, 242))
    a.circle(32, 17.5, 4.6, WHITE)
    a.rect(27.6, 26, 36.4, 49.5, WHITE, 2.5)
    return a.result()


# --- Writers ----------------------------------------------------------------

def save_gif(img, path, matte=None, threshold=128):
    """Writes an RGBA picture as GIF with one transparent colour.

    With a matte, edge pixels are blended with it and only nearly clear
    pixels become transparent; without, pixels keep their own colour and
    the alpha is cut at `threshold`.
    """
    w, h = img.size
    src = img.load()
    rgb = Image.new("RGB", (w, h))
    out = rgb.load()
    clear = set()
    cut = 40 if matte else threshold
    for y in range(h):
        for x in range(w):
            r, g, b, al = src[x, y]
            if al < cut:
                clear.add((x, y))
                out[x, y] = (0, 0, 0)
                continue
            if matte and al < 255:
                f = al / 255.0
                r = round(r * f + matte[0] * (1 - f))
                g = round(g * f + matte[1] * (1 - f))
                b = round(b * f + matte[2] * (1 - f))
            out[x, y] = (r, g, b)
    q = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = (q.getpalette() or [])[:255 * 3]
    palette += [0] * (256 * 3 - len(palette))
    data = list(q.getdata())
    for (x, y) in clear:
        data[y * w + x] = 255
    p = Image.new("P", (w, h))
    p.putpalette(palette)
    p.putdata(data)
    p.save(path, format="GIF", transparency=255, optimize=False)


def bgra_rows_bottom_up(img):
    """Straight-alpha BGRA rows, bottom row first; clear pixels all zero."""
    w, h = img.size
    px = img.load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, al = px[x, y]
            row += bytes((b, g, r, al)) if al else b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def and_mask(img, transparent):
    """1-bit AND mask rows (bottom-up, 4-byte aligned): 1 = transparent."""
    w, h = img.size
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def icon_entry_32(img):
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    alpha = img.getchannel("A").load()
    return header + b"".join(bgra_rows_bottom_up(img)) + and_mask(img, lambda x, y: alpha[x, y] < 128), 0, 32


def icon_entry_4(img):
    """16-colour entry: colours quantised from the opaque pixels, AND-mask transparency."""
    w, h = img.size
    src = img.load()
    opaque = lambda x, y: src[x, y][3] >= 128  # noqa: E731
    rgb = Image.new("RGB", (w, h), (255, 255, 255))
    dst = rgb.load()
    for y in range(h):
        for x in range(w):
            if opaque(x, y):
                dst[x, y] = src[x, y][:3]
    q = rgb.quantize(colors=16, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = (q.getpalette() or [])[:48]
    pal += [0] * (48 - len(pal))
    qp = q.load()
    stride = ((w * 4 + 31) // 32) * 4
    bits = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            idx = qp[x, y] if opaque(x, y) else 0
            row[x // 2] |= (idx << 4) if x % 2 == 0 else idx
        bits += row
    palette = b"".join(bytes((pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0)) for i in range(16))
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    return header + palette + bytes(bits) + and_mask(img, lambda x, y: not opaque(x, y)), 16, 4


def write_ico(path, entries):
    """entries: list of (image, depth) with depth 32 or 4."""
    blobs = []
    for img, depth in entries:
        blob, colours, bits = icon_entry_32(img) if depth == 32 else icon_entry_4(img)
        blobs.append((img.size, blob, colours, bits))
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for (w, h), blob, colours, bits in blobs:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, 1, bits, len(blob), offset)
        offset += len(blob)
    for _, blob, _, _ in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


def write_strip_gifs(colour_path, alpha_path, images):
    """Images side by side, as two GIF files: the straight colours, and the
    alpha as grey levels (palette index = alpha). GIF keeps the strips small
    where 32-bit bitmaps would weigh four bytes a pixel."""
    w = sum(i.size[0] for i in images)
    h = images[0].size[1]
    strip = Image.new("RGBA", (w, h), CLEAR)
    x = 0
    for i in images:
        strip.paste(i, (x, 0))
        x += i.size[0]
    src = strip.load()
    rgb = Image.new("RGB", (w, h))
    out = rgb.load()
    for y in range(h):
        for x in range(w):
            r, g, b, al = src[x, y]
            out[x, y] = (r, g, b) if al else (0, 0, 0)
    q = rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    q.save(colour_path, format="GIF", optimize=False)
    alpha = Image.new("P", (w, h))
    alpha.putpalette([v for a in range(256) for v in (a, a, a)])
    alpha.putdata(list(strip.getchannel("A").getdata()))
    alpha.save(alpha_path, format="GIF", optimize=False)
    return strip


def preview(path, items):
    """A contact sheet of everything, enlarged, on the backgrounds used."""
    scale = 4
    pad = 12
    width = 1200
    x = y = pad
    row_h = 0
    placed = []
    for name, img, bg in items:
        w, h = img.size[0] * scale, img.size[1] * scale
        if x + w + pad > width:
            x = pad
            y += row_h + pad
            row_h = 0
        placed.append((x, y, img, bg))
        x += w + pad
        row_h = max(row_h, h)
    sheet = Image.new("RGB", (width, y + row_h + pad), (255, 255, 255))
    for x, y, img, bg in placed:
        big = img.convert("RGBA").resize((img.size[0] * scale, img.size[1] * scale), Image.NEAREST)
        tile = Image.new("RGBA", big.size, bg + (255,))
        tile.alpha_composite(big)
        sheet.paste(tile.convert("RGB"), (x, y))
    sheet.save(path)


# Display scales the pictures are drawn for: 100, 125, 150, 175 and 200 %.
SCALES = (100, 125, 150, 175, 200)
# Icon sizes: the small (16) and large (32) system icon at every scale.
ICON_SIZES = (16, 20, 24, 28, 32, 40, 48, 56, 64)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(here))
    parser.add_argument("--preview")
    args = parser.parse_args()
    out = lambda name: os.path.join(args.out, name)  # noqa: E731

    for pc in SCALES:
        f = pc / 100
        save_gif(info_icon(f), out(f"info-{pc}.gif"), matte=BUTTON_FACE)
        save_gif(rest_logo(f), out(f"rest_logo-{pc}.gif"), matte=MONEY_GREEN)
        write_strip_gifs(out(f"menu_images-{pc}.gif"), out(f"menu_images_alpha-{pc}.gif"),
                         [small(fn, f) for fn in MENU_IMAGES])
        write_strip_gifs(out(f"alset_images-{pc}.gif"), out(f"alset_images_alpha-{pc}.gif"),
                         [small(fn, f) for fn in ALSET_IMAGES])
    for size in ICON_SIZES:
        save_gif(padlock(size), out(f"dialog-{size}.gif"))

    apps = [app_icon(s) for s in (16, 32, 48)]
    write_ico(out("app.ico"), [(i, 32) for i in apps])
    tray_sizes = (16, 20, 24, 28, 32)
    running = [tray_icon(s, False) for s in tray_sizes]
    paused = [tray_icon(s, True) for s in tray_sizes]
    write_ico(out("tray_running.ico"), [(i, 32) for i in running])
    write_ico(out("tray_paused.ico"), [(i, 32) for i in paused])
    write_ico(out("alset.ico"), [(alset_icon(s), 4) for s in ICON_SIZES])

    if args.preview:
        def gif(name):
            return Image.open(out(name)).convert("RGBA")

        def strip(name, pc):
            colour = gif(f"{name}-{pc}.gif")
            colour.putalpha(Image.open(out(f"{name}_alpha-{pc}.gif")).convert("L"))
            return colour
        items = []
        for pc in SCALES:
            items += [("info", gif(f"info-{pc}.gif"), BUTTON_FACE), ("logo", gif(f"rest_logo-{pc}.gif"), MONEY_GREEN)]
        items += [("lock", gif(f"dialog-{s}.gif"), BUTTON_FACE) for s in ICON_SIZES]
        items += [("app", i, (255, 255, 255)) for i in apps]
        items += [("run", i, (40, 40, 48)) for i in running] + [("pause", i, (40, 40, 48)) for i in paused]
        items += [("alset", Image.open(out("alset.ico")).convert("RGBA"), BUTTON_FACE)]
        for pc in SCALES:
            items += [("menu", strip("menu_images", pc), (255, 255, 255)),
                      ("alset_images", strip("alset_images", pc), (255, 255, 255))]
        preview(args.preview, items)


if __name__ == "__main__":
    main()
