#!/usr/bin/env python3
"""Writes the pictures only the last school year's levels use (content/pictures/senior_*.png), in the
look of the other speakers' portraits (make_pictures.py draws them the same way):
    python3 content/art/make_senior_pictures.py
"""
from make_pictures import portrait, write_png

# The basketball coach: short hair, the team's red tracksuit, the whistle's gold cord in front.
COACH = ((200, 230, 205), (40, 35, 30), (200, 60, 50), "short", False, (235, 180, 60))


def main():
    write_png("senior_coach.png", 128, 128, portrait(*COACH))


if __name__ == "__main__":
    main()
