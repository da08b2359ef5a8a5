#!/usr/bin/env python3
"""Writes brontelix.ico (16x16 and 32x32, 32-bit): a scale pan over a blue tile.
The committed icon was made by this script; rerun it to change the picture."""
import struct, sys

def pixel(x, y, n):
    s = n / 32.0
    fx, fy = x / s, y / s
    if 4 <= fx < 28 and 6 <= fy < 9:          # pan
        return (255, 255, 255, 255)
    if 14 <= fx < 18 and 9 <= fy < 22:        # column
        return (230, 230, 230, 255)
    if 8 <= fx < 24 and 22 <= fy < 26:        # base
        return (255, 255, 255, 255)
    if 1 <= fx < 31 and 1 <= fy < 31:         # tile
        return (30, 110, 200, 255)
    return (0, 0, 0, 0)

def image(n):
    rows = []
    for y in reversed(range(n)):              # bottom-up
        for x in range(n):
            r, g, b, a = pixel(x, y, n)
            rows.append(struct.pack('<BBBB', b, g, r, a))
    xor = b''.join(rows)
    and_row = ((n + 31) // 32) * 4
    mask = bytes(and_row * n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask

def main(path):
    sizes = [16, 32]
    images = [image(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b''.join(images)
    open(path, 'wb').write(out)

main(sys.argv[1] if len(sys.argv) > 1 else 'brontelix.ico')
