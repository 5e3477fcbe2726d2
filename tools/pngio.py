"""Minimal PNG reading and writing for 8-bit RGBA pictures, standard library only.

The asset tools need exact control over every byte (binary alpha, bled colours under transparent
pixels) and reproducible files, so they write PNGs themselves: no time stamps, no text chunks.
"""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Picture:
    """An RGBA picture: width, height and width * height * 4 bytes, top row first."""

    def __init__(self, width, height, data=None):
        self.width = width
        self.height = height
        self.data = bytearray(width * height * 4) if data is None else bytearray(data)
        if len(self.data) != width * height * 4:
            raise ValueError("picture data has the wrong length")

    def row(self, y):
        stride = self.width * 4
        return self.data[y * stride:(y + 1) * stride]

    def alpha(self):
        return self.data[3::4]


def _chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_sub(row):
    out = bytearray(row)
    for i in range(4, len(row)):
        out[i] = (row[i] - row[i - 4]) & 0xFF
    return out


def _filter_up(row, prev):
    return bytearray((a - b) & 0xFF for a, b in zip(row, prev))


def _cost(filtered):
    # The usual heuristic: small signed residuals compress best.
    return sum(v if v < 128 else 256 - v for v in filtered)


def write_png(path, picture):
    stride = picture.width * 4
    prev = bytearray(stride)
    raw = bytearray()
    for y in range(picture.height):
        row = picture.data[y * stride:(y + 1) * stride]
        candidates = [(0, row), (1, _filter_sub(row)), (2, _filter_up(row, prev))]
        kind, filtered = min(candidates, key=lambda c: _cost(c[1]))
        raw.append(kind)
        raw += filtered
        prev = row
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(_SIGNATURE)
        out.write(_chunk(b"IHDR", header))
        out.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(_chunk(b"IEND", b""))


def read_header(path):
    """Returns (width, height, bit depth, colour type, interlace) from the IHDR chunk."""
    with open(path, "rb") as src:
        blob = src.read(33)
    if blob[:8] != _SIGNATURE or blob[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG file")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", blob[16:29])
    return width, height, depth, colour, interlace


def _unfilter(kind, line, prev):
    if kind == 0:
        return line
    if kind == 2:
        return bytearray((a + b) & 0xFF for a, b in zip(line, prev))
    out = bytearray(line)
    n = len(out)
    if kind == 1:
        for i in range(4, n):
            out[i] = (out[i] + out[i - 4]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = out[i - 4] if i >= 4 else 0
            out[i] = (out[i] + ((left + prev[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            a = out[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            out[i] = (out[i] + pred) & 0xFF
    else:
        raise ValueError(f"unknown PNG filter {kind}")
    return out


def read_png(path):
    """Decodes an 8-bit RGBA, non-interlaced PNG; raises ValueError for anything else."""
    width, height, depth, colour, interlace = read_header(path)
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError(f"{path}: expected 8-bit RGBA without interlace")
    with open(path, "rb") as src:
        blob = src.read()
    pos, compressed = 8, bytearray()
    while pos < len(blob):
        length, kind = struct.unpack(">I4s", blob[pos:pos + 8])
        if kind == b"IDAT":
            compressed += blob[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(bytes(compressed))
    stride = width * 4
    data, prev = bytearray(), bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = _unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), prev)
        data += line
        prev = line
    return Picture(width, height, data)
