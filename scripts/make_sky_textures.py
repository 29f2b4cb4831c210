#!/usr/bin/env python3
"""Writes the hangar's small sky pictures: three six-faced skies, the
sunrise sequence played on the sky's front face, and the reactor glow
sprite sheet. Run from the repository root: python3 scripts/make_sky_textures.py"""
import os
import struct
import zlib

SIZE = 8  # texels per side of a sky face or sequence frame


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y = 0 the top row."""
    rows = b"".join(
        b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))


def gradient(top, horizon):
    return lambda x, y: mix(top, horizon, y / (SIZE - 1))


# Zenith, horizon and ground colours of each sky.
SKIES = {
    "hangar": ((40, 70, 140), (170, 190, 210), (60, 55, 50)),
    "dusk": ((60, 40, 90), (230, 120, 70), (40, 30, 30)),
    "night": ((5, 5, 20), (20, 25, 60), (10, 10, 12)),
}
SIDES = {"front": 1.0, "back": 0.8, "left": 0.9, "right": 0.9}

for sky, (top, horizon, ground) in SKIES.items():
    for face, light in SIDES.items():
        png(f"content/textures/sky/{sky}_{face}.png", SIZE, SIZE,
            gradient(mix((0, 0, 0), top, light), mix((0, 0, 0), horizon, light)))
    png(f"content/textures/sky/{sky}_up.png", SIZE, SIZE, lambda x, y, c=top: c)
    png(f"content/textures/sky/{sky}_down.png", SIZE, SIZE, lambda x, y, c=ground: c)

# The sunrise: the sun climbs the front face and the sky brightens.
FRAMES = 8
for k in range(FRAMES):
    t = k / (FRAMES - 1)
    top, horizon = mix((20, 25, 60), (40, 70, 140), t), mix((120, 60, 60), (170, 190, 210), t)
    sun_y = SIZE - 1 - round(t * (SIZE - 3))

    def frame(x, y, top=top, horizon=horizon, sun_y=sun_y):
        if abs(x - SIZE // 2) + abs(y - sun_y) <= 1:
            return (255, 230, 150)
        return mix(top, horizon, y / (SIZE - 1))

    png(f"content/Resources/Sequence/sunrise_{k:02d}.png", SIZE, SIZE, frame)

# The reactor glow: 4 x 4 tiles of 4 texels, brighter tile by tile, read
# left to right from the top row down.
TILE = 4
png("content/textures/sheets/reactor_glow_4x4.png", 4 * TILE, 4 * TILE,
    lambda x, y: mix((20, 40, 30), (120, 255, 180), ((y // TILE) * 4 + x // TILE) / 15))
