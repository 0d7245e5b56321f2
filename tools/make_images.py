#!/usr/bin/env python3
"""Generates the programs' bitmaps and icons from the text pixel maps in
<program>/res/images/*.txt (Ferngrove's and Knobwell's).

A map is a block of text lines, one character per pixel, each character a
colour of the 16-colour palette below; '.' is the background (the button
face in toolbar bitmaps, magenta in the image-list bitmaps, transparent in
the icon). A map file holds named maps:

    map <name>
    <rows>
    <blank line>

Maps smaller than their cell are centred in it. The generated files are
committed; the build uses them as they are and never runs this script.

Usage: tools/make_images.py [program...]   (default: every program;
       a program is ferngrove or knobwell)
"""

import os
import struct
import sys

# The 16 colours in the order of the classic 16-colour palette.
PALETTE16 = [
    ('k', (0, 0, 0)), ('r', (128, 0, 0)), ('g', (0, 128, 0)), ('o', (128, 128, 0)),
    ('n', (0, 0, 128)), ('p', (128, 0, 128)), ('t', (0, 128, 128)), ('s', (192, 192, 192)),
    ('d', (128, 128, 128)), ('R', (255, 0, 0)), ('G', (0, 255, 0)), ('Y', (255, 255, 0)),
    ('B', (0, 0, 255)), ('M', (255, 0, 255)), ('C', (0, 255, 255)), ('w', (255, 255, 255)),
]
COLOURS = dict(PALETTE16)
BUTTON_FACE = COLOURS['s']
MAGENTA = COLOURS['M']
GREYS4 = [COLOURS['k'], COLOURS['d'], COLOURS['s'], COLOURS['w']]


def read_maps(path):
    """Returns {name: [row strings]} from a map file."""
    maps, name, rows = {}, None, []
    with open(path, encoding='ascii') as f:
        for line in f.read().splitlines() + ['']:
            if line.startswith('#') and name is None:
                continue
            if line.startswith('map '):
                name, rows = line.split(None, 1)[1].strip(), []
            elif name is not None and line.strip() == '':
                maps[name] = rows
                name = None
            elif name is not None:
                rows.append(line.rstrip())
    return maps


def render(rows, width, height, background, where):
    """A map centred in a width x height cell, as rows of RGB tuples (None
    for background pixels)."""
    map_h = len(rows)
    map_w = max((len(r) for r in rows), default=0)
    if map_w > width or map_h > height:
        sys.exit(f'{where}: map is {map_w}x{map_h}, the cell only {width}x{height}')
    left, top = (width - map_w) // 2, (height - map_h) // 2
    cell = [[background] * width for _ in range(height)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == '.':
                continue
            if ch not in COLOURS:
                sys.exit(f'{where}: unknown colour letter {ch!r} at {x},{y}')
            cell[top + y][left + x] = COLOURS[ch]
    return cell


def strip(maps, names, width, height, background, where):
    """Cells side by side, left to right."""
    cells = [render(maps[n], width, height, background, f'{where}:{n}') for n in names]
    return [sum((c[y] for c in cells), []) for y in range(height)]


def luminance(rgb):
    r, g, b = rgb
    return round(0.299 * r + 0.587 * g + 0.114 * b)


def to_grey(image, keep):
    """Greys every pixel except those equal to keep (the background)."""
    return [[p if p == keep else (luminance(p),) * 3 for p in row] for row in image]


def nearest(rgb, choices):
    return min(choices, key=lambda c: sum((a - b) ** 2 for a, b in zip(rgb, c)))


def row_bytes(bits_per_row):
    return (bits_per_row + 31) // 32 * 4


def pack_indexed(image, palette, bpp):
    """Bottom-up rows of palette indexes packed at bpp bits per pixel."""
    index = {c: i for i, c in enumerate(palette)}
    width = len(image[0])
    out = bytearray()
    for row in reversed(image):
        bits = bytearray(row_bytes(width * bpp))
        for x, p in enumerate(row):
            i = index[p]
            if bpp == 4:
                bits[x // 2] |= i << (4 if x % 2 == 0 else 0)
            else:
                bits[x] = i
        out += bits
    return bytes(out)


def pack_rgb(image):
    width = len(image[0])
    out = bytearray()
    for row in reversed(image):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_bytes(width * 24) - len(line))
        out += line
    return bytes(out)


def info_header(width, height, bpp, image_size, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, 0, image_size, 2835, 2835,
                       colours, 0)


def palette_bytes(palette):
    return b''.join(bytes((b, g, r, 0)) for r, g, b in palette)


def write_bmp(path, image, bpp, palette=None):
    width, height = len(image[0]), len(image)
    if bpp == 24:
        pixels, table = pack_rgb(image), b''
    else:
        pixels, table = pack_indexed(image, palette, bpp), palette_bytes(palette)
    header = info_header(width, height, bpp, len(pixels), len(palette) if palette else 0)
    offset = 14 + len(header) + len(table)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset))
        f.write(header + table + pixels)


def icon_image(image):
    """One 4-bpp icon image: header with doubled height, palette, colour
    bits and the AND mask (1 where transparent)."""
    palette = [c for _, c in PALETTE16]
    width, height = len(image[0]), len(image)
    colour = pack_indexed([[p or COLOURS['k'] for p in row] for row in image], palette, 4)
    mask = bytearray()
    for row in reversed(image):
        bits = bytearray(row_bytes(width))
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = info_header(width, height * 2, 4, len(colour) + len(mask), 0)
    return header + palette_bytes(palette) + colour + bytes(mask)


def write_ico(path, images):
    blobs = [icon_image(img) for img in images]
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for img, blob in zip(images, blobs):
        directory += struct.pack('<BBBBHHII', len(img[0]) % 256, len(img) % 256, 16, 0, 1, 4,
                                 len(blob), offset)
        offset += len(blob)
    with open(path, 'wb') as f:
        f.write(directory + b''.join(blobs))


def fit_palette16(image):
    """Maps every pixel to the nearest colour of the 16-colour palette."""
    palette = [c for _, c in PALETTE16]
    return [[nearest(p, palette) for p in row] for row in image], palette


def make_toolbar(maps, res):
    names = ['new', 'open', 'save', 'cut', 'copy', 'paste', 'print', 'about']
    image = strip(maps, names, 16, 15, BUTTON_FACE, 'toolbar.txt')
    image, palette = fit_palette16(image)
    write_bmp(os.path.join(res, 'toolbar.bmp'), image, 4, palette)


def make_browse(maps, res):
    names = ['back', 'forward', 'up', 'cut', 'copy', 'paste', 'undo', 'delete', 'properties',
             'views']
    colour = strip(maps, names, 22, 20, MAGENTA, 'browse.txt')
    write_bmp(os.path.join(res, 'browse_hot.bmp'), colour, 24)
    write_bmp(os.path.join(res, 'browse_cold.bmp'), to_grey(colour, MAGENTA), 24)
    grey = strip(maps, names, 22, 20, BUTTON_FACE, 'browse.txt')
    grey = [[nearest((luminance(p),) * 3, GREYS4) for p in row] for row in to_grey(grey, None)]
    write_bmp(os.path.join(res, 'browse.bmp'), grey, 4, [c for _, c in PALETTE16])


def make_icon(maps, res, name):
    big = render(maps['icon32'], 32, 32, None, 'icon.txt:icon32')
    small = render(maps['icon16'], 16, 16, None, 'icon.txt:icon16')
    write_ico(os.path.join(res, name), [big, small])


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def make_logo(maps, res):
    """The About box banner: a green gradient, the frond map at the left and
    the word "Ferngrove" set in the map font at twice its size."""
    width, height = 170, 73
    top, bottom = (16, 72, 32), (120, 176, 96)
    image = [[blend(top, bottom, y / (height - 1))] * width for y in range(height)]

    frond = maps['frond']
    frond_top = (height - len(frond)) // 2
    for y, row in enumerate(frond):
        for x, ch in enumerate(row):
            if ch != '.':
                image[frond_top + y][4 + x] = COLOURS[ch]

    word, scale, x = 'Ferngrove', 2, 44
    baseline = 44
    shadow, ink = (8, 40, 16), (255, 255, 224)
    for letter in word:
        glyph = maps['font-' + letter]
        glyph_top = baseline - 7 * scale  # rows 0-6 sit on the baseline, 7-8 descend
        for gy, row in enumerate(glyph):
            for gx, ch in enumerate(row):
                if ch == '.':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        px, py = x + gx * scale + dx, glyph_top + gy * scale + dy
                        image[py + 1][px + 1] = shadow
                        image[py][px] = ink
        x += (max(len(r) for r in glyph) + 1) * scale

    palette = sorted({p for row in image for p in row})
    if len(palette) > 256:
        sys.exit(f'logo: {len(palette)} colours do not fit a 256-colour palette')
    palette += [(0, 0, 0)] * (256 - len(palette))
    write_bmp(os.path.join(res, 'logo.bmp'), image, 8, palette)


def make_ferngrove(res):
    images = os.path.join(res, 'images')
    make_toolbar(read_maps(os.path.join(images, 'toolbar.txt')), res)
    make_browse(read_maps(os.path.join(images, 'browse.txt')), res)
    make_icon(read_maps(os.path.join(images, 'icon.txt')), res, 'ferngrove.ico')
    make_logo(read_maps(os.path.join(images, 'logo.txt')), res)


def make_button_strip(maps, res):
    """The button group's image list: four 14 x 12 cells on magenta, 4 bits
    per pixel."""
    image = strip(maps, ['new', 'delete', 'up', 'down'], 14, 12, MAGENTA, 'buttons.txt')
    write_bmp(os.path.join(res, 'buttons.bmp'), image, 4, [c for _, c in PALETTE16])


def make_knobwell(res):
    images = os.path.join(res, 'images')
    make_button_strip(read_maps(os.path.join(images, 'buttons.txt')), res)
    make_icon(read_maps(os.path.join(images, 'icon.txt')), res, 'knobwell.ico')


PROGRAMS = {'ferngrove': make_ferngrove, 'knobwell': make_knobwell}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    names = sys.argv[1:] or sorted(PROGRAMS)
    for name in names:
        if name not in PROGRAMS:
            sys.exit(f'unknown program {name!r}; known: {", ".join(sorted(PROGRAMS))}')
        PROGRAMS[name](os.path.join(root, name, 'res'))


if __name__ == '__main__':
    main()
