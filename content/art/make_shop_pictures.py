#!/usr/bin/env python3
"""Writes the online shop's product pictures (content/pictures/shop_*.png): each product a simple
flat drawing in the campus palette, 64 x 64. Run again after changing one:
    python3 content/art/make_shop_pictures.py
"""
from make_pictures import write_png

CLEAR = (0, 0, 0, 0)


def shirt(colour, collar=(245, 245, 245)):
    def pixel(x, y):
        u, v = x / 63, y / 63
        body = 0.3 <= u <= 0.7 and 0.2 <= v <= 0.92
        sleeves = 0.12 <= u <= 0.88 and 0.2 <= v <= 0.45 and abs(u - 0.5) > 0.2
        neck = abs(u - 0.5) < 0.08 and v < 0.3
        if neck and body:
            return collar + (255,)
        return colour + (255,) if body or sleeves else CLEAR
    return pixel


def bowl(food):
    def pixel(x, y):
        u, v = x / 63, y / 63
        if 0.15 <= u <= 0.85 and 0.55 <= v <= 0.85 and (u - 0.5) ** 2 / 0.12 + (v - 0.55) ** 2 / 0.1 < 1:
            return (245, 245, 245, 255)
        if (u - 0.5) ** 2 + (v - 0.52) ** 2 < 0.09 and v < 0.58:
            return food + (255,)
        return CLEAR
    return pixel


def flowers(x, y):
    u, v = x / 63, y / 63
    for cx, cy, c in [(0.35, 0.3, (220, 80, 120)), (0.6, 0.25, (240, 190, 60)), (0.5, 0.45, (200, 60, 80))]:
        if (u - cx) ** 2 + (v - cy) ** 2 < 0.012:
            return c + (255,)
    if abs(u - 0.5) < 0.04 and 0.45 <= v <= 0.92:
        return (70, 130, 60, 255)
    return CLEAR


def book(x, y):
    u, v = x / 63, y / 63
    if 0.2 <= u <= 0.8 and 0.12 <= v <= 0.88:
        return (245, 245, 245, 255) if u > 0.74 else (32, 72, 120, 255)
    return CLEAR


def main():
    write_png("shop_gown.png", 64, 64, shirt((32, 32, 40), (235, 180, 60)))
    write_png("shop_uniform.png", 64, 64, shirt((46, 111, 186)))
    write_png("shop_sportswear.png", 64, 64, shirt((200, 60, 60)))
    write_png("shop_rice.png", 64, 64, bowl((250, 250, 240)))
    write_png("shop_noodles.png", 64, 64, bowl((235, 200, 120)))
    write_png("shop_dumplings.png", 64, 64, bowl((240, 230, 210)))
    write_png("shop_flowers.png", 64, 64, flowers)
    write_png("shop_book.png", 64, 64, book)


if __name__ == "__main__":
    main()
