#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, cut from a stock data set.

    make_seeds.py DATADIR CORPUSDIR

Writes CORPUSDIR/<target>/ for every target. Inputs are kept small (a few
pages, one level, a few chunks) so that the fuzzer mutates structure rather
than bulk; the input layouts are those the targets expect (see each
*_fuzz.cpp)."""
import os
import struct
import sys


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def write(directory, name, data):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), 'wb') as f:
        f.write(data)


# Page file -----------------------------------------------------------------------

def page_file(pages, sprite_start, sound_start):
    """pages: list of bytes (b'' for an empty page); the last is the list."""
    count = len(pages)
    at = 6 + 6 * count
    offsets, data = [], b''
    for page in pages:
        if page:
            offsets.append(at + len(data))
            data += page
        else:
            offsets.append(0)
    head = struct.pack('<3H', count, sprite_start, sound_start)
    head += struct.pack('<%dI' % count, *offsets)
    head += struct.pack('<%dH' % count, *[len(p) for p in pages])
    return head + data


def page_seeds(data, out):
    count, sprites, sounds = struct.unpack_from('<3H', data)
    offsets = struct.unpack_from('<%dI' % count, data, 6)
    lengths = struct.unpack_from('<%dH' % count, data, 6 + 4 * count)
    page = lambda i: data[offsets[i]:offsets[i] + lengths[i]] if offsets[i] else b''
    doors = [page(i) for i in range(sprites - 8, sprites)]
    listing = page(count - 1)
    entries = [struct.unpack_from('<2H', listing, 4 * i) for i in range(len(listing) // 4)]

    def build(walls, sprite_pages, sound_count, name):
        # The first sound_count sounds with their pages, renumbered.
        sound_pages, new_entries = [], []
        for n in range(sound_count):
            start, low = entries[n]
            end = entries[n + 1][0] if n + 1 < len(entries) else count - 1 - sounds
            if start in [e[0] for e in entries[:n]]:
                continue
            new_entries.append((len(sound_pages), low))
            sound_pages += [page(sounds + p) for p in range(start, end)]
        listing = b''.join(struct.pack('<2H', *e) for e in new_entries)
        pages = [page(i) for i in walls] + doors + sprite_pages + sound_pages + [listing]
        s = len(walls) + 8
        write(out, name, page_file(pages, s, s + len(sprite_pages)))

    build([0, 1], [page(sprites + i) for i in range(6)], 2, 'small')
    build([0, 1, 2, 3], [page(sprites + i) for i in range(3)] + [b''] + [page(sprites + 4)], 3, 'empty-sprite')
    build([0, 1], [page(sprites + i) for i in range(12, 14)], 1, 'one-sound')


# Maps ----------------------------------------------------------------------------

def map_seeds(head, maps, out):
    tag = head[:2]
    offsets = struct.unpack_from('<60i', head, 2)
    for level, offset in enumerate(offsets):
        if offset < 0:
            continue
        header = bytearray(maps[offset:offset + 40])
        plane_offsets = struct.unpack_from('<3I', header, 0)
        plane_lengths = struct.unpack_from('<3H', header, 12)
        body = bytearray(b'TED5v1.0')
        for p in range(3):
            struct.pack_into('<I', header, 4 * p, len(body))
            body += maps[plane_offsets[p]:plane_offsets[p] + plane_lengths[p]]
        new_offsets = [-1] * 60
        new_offsets[level] = len(body)
        body += header
        new_head = tag + struct.pack('<60i', *new_offsets)
        write(out, 'level%02d' % level, new_head + bytes(body))


def plane_bytes(words, tag):
    """A plane as the map file stores it: run-length words (runs of three or
    more with the tag), no back-references, behind the two length words."""
    rlew = [8192]
    i = 0
    while i < len(words):
        run = 1
        while i + run < len(words) and words[i + run] == words[i]:
            run += 1
        if run >= 3 or words[i] == tag:
            rlew += [tag, run, words[i]]
        else:
            rlew += words[i:i + run]
        i += run
    data = b''
    for w in rlew:
        if w >> 8 in (0xA7, 0xA8):
            data += struct.pack('<H', (w >> 8) << 8) + bytes([w & 0xFF])  # a literal of the tag byte
        else:
            data += struct.pack('<H', w)
    return struct.pack('<H', 2 * len(rlew)) + data


def every_code_level(level, corners, tag=0xABCD):
    """A level that uses every wall, door and area code and every object code:
    walls in columns, doors between them, areas in blocks, and the objects
    in rows, the player in the middle."""
    walls, objects = [0] * 4096, [0] * 4096
    code = 1
    for y in range(64):
        for x in range(64):
            i = y * 64 + x
            if x in (0, 63) or y in (0, 63):
                walls[i] = 1 + (x + y) % 63
            elif x % 8 == 0:
                walls[i] = (1 + (x * 7 + y) % 63) if y % 9 else 90 + (x // 8 + y // 9) % 12
            else:
                walls[i] = 107 + (x // 8 + 8 * (y // 8)) % 42
                if (x + y) % 29 == 0:
                    walls[i] = 106
                if y % 3 == 1 and x % 2 == 0 and code <= 260:
                    objects[i] = code
                    code = code + 1 if code != 18 else 23  # one player start, below
    objects[32 * 64 + 33] = 19
    for (x, y), value in corners.items():
        walls[y * 64 + x] = value
    planes = [plane_bytes(walls, tag), plane_bytes(objects, tag), plane_bytes([0] * 4096, tag)]
    body = bytearray(b'TED5v1.0')
    offsets = []
    for p in planes:
        offsets.append(len(body))
        body += p
    header = struct.pack('<3I3H2H16sH', *offsets, *[len(p) for p in planes], 64, 64, b'every code', 0)
    head_offsets = [-1] * 60
    head_offsets[level] = len(body)
    body += header
    return struct.pack('<H', tag) + struct.pack('<60i', *head_offsets) + bytes(body)


def synthetic_map_seeds(out):
    write(out, 'every-code-easy', every_code_level(4, {}))
    write(out, 'every-code-hard', every_code_level(59, {}))
    # The level features in the corners: fog, the feature flags, a sky.
    write(out, 'every-code-features', every_code_level(23, {(0, 0): 1, (1, 0): 2, (63, 0): 0xFFFF,
                                                            (63, 1): 1, (0, 63): 2, (0, 62): 1}))


# Graphics ------------------------------------------------------------------------

def graphics_seeds(dictionary, head, graph, out):
    starts = [int.from_bytes(head[3 * i:3 * i + 3], 'little') for i in range(162)]
    starts = [-1 if s == 0xFFFFFF else s for s in starts]

    def chunk(i):
        end = next(s for s in starts[i + 1:] if s != -1)
        return graph[starts[i]:end]

    def build(keep, name):
        new_starts, body = [], b''
        for i in range(161):
            if i in keep and starts[i] != -1:
                new_starts.append(len(body))
                body += chunk(i)
            else:
                new_starts.append(0xFFFFFF)
        new_starts.append(len(body))
        new_head = b''.join(s.to_bytes(3, 'little') for s in new_starts)
        write(out, name, dictionary + new_head + body)

    latches = set(range(103, 147))
    build({0, 1, 2, 147} | latches, 'startup')
    build({0, 1, 2, 3, 4, 5, 147, 150, 151, 155}, 'pictures-texts')
    build({0, 2, 98, 148, 149, 152}, 'sparse')
    # What the play screen's status bar and its overlay draw.
    build({0, 1, 2, 98, 147} | latches, 'status-bar')


# Audio ---------------------------------------------------------------------------

def audio_seeds(head, audio, out):
    starts = list(struct.unpack('<%dI' % (len(head) // 4), head))

    def build(entries, name):
        new_head = struct.pack('<%dI' % entries, *starts[:entries])
        body = audio[:starts[entries - 1]]
        write(out, name, struct.pack('<H', len(new_head)) + new_head + body)

    build(175, 'effects')
    build(264, 'two-tracks')
    build(262 + 5, 'five-tracks')


# Configuration ---------------------------------------------------------------------

def config_seeds(out):
    def record(modes, joystick, view, sensitivity, joy_bindings, name_fill=b''):
        data = struct.pack('<H', 0xFEFA)
        for row in range(7):
            name = (name_fill or b'brackmoor keep-crew'[:8 + row])[:57]
            data += name.ljust(58, b'\0') + struct.pack('<iHHH', 10000 - 1000 * row, row + 1, row % 6, 0)
        data += struct.pack('<3i', *modes) + bytes([0, joystick, 0, 0]) + struct.pack('<i', 0)
        data += struct.pack('<4i', 273, 275, 274, 276)
        data += struct.pack('<18i', 306, 308, 304, 32, 49, 50, 51, 52, 13, 8, 27, 112,
                            44, 46, 119, 115, 97, 100)
        data += struct.pack('<4i', 0, 1, 2, 3)
        data += struct.pack('<32i', *joy_bindings)
        data += struct.pack('<2i', view, sensitivity)
        assert len(data) == 738
        return data

    joy = list(range(18)) + [-1] * 14
    write(out, 'defaults', record((2, 1, 2), 1, 19, 5, joy))
    write(out, 'downgraded', record((1, 0, 0), 0, 21, 9, [-1] * 32))
    write(out, 'odd-values', record((7, -1, 3), 9, 0, -3, [40, -7, 2 ** 31 - 1] + [-1] * 29, b'\xff' * 60))
    write(out, 'short', record((2, 1, 2), 1, 19, 5, joy)[:500])


# Demos ---------------------------------------------------------------------------

def demo(floor, records, length=None):
    """A demo chunk: the floor, the 16-bit length (by default the true one),
    a pad byte and the (buttons, moveX, moveY) records."""
    body = b''.join(struct.pack('<Bbb', *r) for r in records)
    if length is None:
        length = 4 + len(body)
    return struct.pack('<BHB', floor, length, 0) + body


def demo_seeds(out):
    # Forward with a turn now and then, the use and fire buttons, running.
    walk = [((1 << 1 if i % 9 == 0 else 0) | (1 << 0 if i % 13 == 5 else 0) | (1 << 2 if i % 4 == 0 else 0),
             40 if i % 20 < 4 else 0, -100 if i % 10 < 7 else 50) for i in range(120)]
    write(out, 'walk-floor1', demo(0, walk))
    write(out, 'walk-floor4', demo(3, walk[:60]))
    write(out, 'length-past-chunk', demo(1, walk[:30], 4 + 3 * 200))
    write(out, 'length-not-whole-records', demo(2, walk[:30], 4 + 3 * 20 + 2))
    write(out, 'length-inside-header', demo(0, walk[:30], 2))
    write(out, 'no-such-floor', demo(0x7F, walk[:10]))
    write(out, 'header-cut', demo(0, [])[:3])


# Hint texts --------------------------------------------------------------------------

def hint_seeds(data_dir, out):
    for episode in range(1, 7):
        write(out, 'hintep%d' % episode, read(os.path.join(data_dir, 'hintep%d.bk6' % episode)))


# Saved games ----------------------------------------------------------------------------

def savegame_seeds(data_dir, out):
    """Games saved from stock floors in play. Only the game can play a floor,
    so the saved-game target writes them itself (BRACKMOOR_SAVE_SEEDS); it
    sits beside the data set in a fuzz build. Without it there are no seeds."""
    target = os.path.join(os.path.dirname(os.path.abspath(data_dir)), 'savegame_fuzz')
    if not os.access(target, os.X_OK):
        return
    import subprocess
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, BRACKMOOR_FUZZ_DATA=os.path.abspath(data_dir),
               BRACKMOOR_SAVE_SEEDS=os.path.abspath(out))
    subprocess.run([target], env=env, check=True, stdout=subprocess.DEVNULL)


# Articles ----------------------------------------------------------------------------

def graphics_chunk(dictionary, head, graph, chunk):
    """The decoded bytes of a graphics chunk (not the tile chunk): the code
    tree's root is node 254, bits are taken least significant first."""
    nodes = [struct.unpack_from('<2H', dictionary, 4 * i) for i in range(255)]
    starts = [int.from_bytes(head[3 * i:3 * i + 3], 'little') for i in range(162)]
    start = starts[chunk]
    end = next(s for s in starts[chunk + 1:] if s != 0xFFFFFF)
    coded = graph[start:end]
    length = struct.unpack_from('<I', coded)[0]
    out, node = bytearray(), 254
    for byte in coded[4:]:
        for bit in range(8):
            branch = nodes[node][(byte >> bit) & 1]
            if branch < 256:
                out.append(branch)
                if len(out) == length:
                    return bytes(out)
                node = 254
            else:
                node = branch - 256
    return bytes(out)


def article_seeds(dictionary, head, graph, out):
    """The help article and the six episode endings whole, and each help page
    on its own as a one-page article."""
    help_text = graphics_chunk(dictionary, head, graph, 150)
    write(out, 'help', help_text)
    for episode in range(6):
        write(out, 'episode%d' % (episode + 1), graphics_chunk(dictionary, head, graph, 155 + episode))
    body = help_text[:help_text.find(b'^E')]
    for number, page in enumerate(body.split(b'^P')[1:]):
        write(out, 'help-page%d' % (number + 1), b'^P' + page + b'^E\n')


def main():
    data_dir, corpus = sys.argv[1], sys.argv[2]
    f = lambda name: read(os.path.join(data_dir, name))
    page_seeds(f('vswap.bk6'), os.path.join(corpus, 'pagefile'))
    map_seeds(f('maphead.bk6'), f('gamemaps.bk6'), os.path.join(corpus, 'maps'))
    synthetic_map_seeds(os.path.join(corpus, 'maps'))
    graphics_seeds(f('vgadict.bk6'), f('vgahead.bk6'), f('vgagraph.bk6'), os.path.join(corpus, 'graphics'))
    audio_seeds(f('audiohed.bk6'), f('audiot.bk6'), os.path.join(corpus, 'audio'))
    config_seeds(os.path.join(corpus, 'config'))
    hint_seeds(data_dir, os.path.join(corpus, 'hints'))
    savegame_seeds(data_dir, os.path.join(corpus, 'savegame'))
    demo_seeds(os.path.join(corpus, 'demo'))
    article_seeds(f('vgadict.bk6'), f('vgahead.bk6'), f('vgagraph.bk6'), os.path.join(corpus, 'articles'))


if __name__ == '__main__':
    main()
