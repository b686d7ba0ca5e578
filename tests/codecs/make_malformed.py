#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the damaged picture files of tests/codecs/malformed/.

Each file is a small valid picture broken in one way; malformed_test.cpp reads every file
of the folder and expects one clear EInvalidGraphic naming what is wrong. Run it again
after adding a case here, and add the expected message to the test's table.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "malformed")


# --- BMP and icon images -------------------------------------------------------------------

def dib(width, height, bits, compression=0, pixels=b"", palette=b"", colors_used=0,
        header_size=40, masks=b""):
    head = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression,
                       len(pixels), 2835, 2835, colors_used, 0)
    head += b"\0" * (header_size - len(head))
    return head + masks + palette + pixels


def bmp(dib_bytes, pixel_offset=None, pixels_len=None):
    if pixel_offset is None:
        pixel_offset = 14 + len(dib_bytes) - (pixels_len or 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(dib_bytes), 0, 0, pixel_offset) + dib_bytes


def bmp_file(width, height, bits, compression=0, pixels=b"", palette=b"", **kw):
    d = dib(width, height, bits, compression, pixels, palette, **kw)
    return bmp(d, pixels_len=len(pixels))


GREYS = b"".join(bytes([i, i, i, 0]) for i in range(256))


def rle8(codes):
    return bytes(codes)


def ico(entries, count=None, type_=1):
    """entries: list of (width, height, bits, data, offset override, size override)."""
    count = len(entries) if count is None else count
    out = struct.pack("<HHH", 0, type_, count)
    offset = 6 + 16 * len(entries)
    body = b""
    for e in entries:
        w, h, bits, data = e[:4]
        off = e[4] if len(e) > 4 and e[4] is not None else offset
        size = e[5] if len(e) > 5 and e[5] is not None else len(data)
        out += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 0, 0, 1, bits, size, off)
        offset += len(data)
        body += data
    return out + body


# --- PNG -----------------------------------------------------------------------------------

def chunk(kind, data, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png(width=4, height=4, depth=8, colour=2, raw=None, idat=None, ihdr_crc=None,
        idat_crc=None, plte=None, with_idat=True):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour, 3)
    if idat is None:
        if raw is None:
            raw = bytes((1 + (width * channels * depth + 7) // 8) * height)
        idat = zlib.compress(raw)
    out = SIGNATURE + chunk(b"IHDR", ihdr, ihdr_crc)
    if plte is not None:
        out += chunk(b"PLTE", plte)
    if with_idat:
        out += chunk(b"IDAT", idat, idat_crc)
    return out + chunk(b"IEND", b"")


# --- JPEG ----------------------------------------------------------------------------------

def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


# The standard luminance DC table and an AC table that holds only the end-of-block code.
DC_COUNTS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_SYMBOLS = list(range(12))


def huffman_codes(counts, symbols):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, length):
        self.bits += [(value >> (length - 1 - i)) & 1 for i in range(length)]

    def bytes(self):
        bits = self.bits + [1] * (-len(self.bits) % 8)
        out = bytearray()
        for i in range(0, len(bits), 8):
            byte = int("".join(map(str, bits[i:i + 8])), 2)
            out.append(byte)
            if byte == 0xFF:
                out.append(0)  # stuffed
        return bytes(out)


def dc_only_data(dcs):
    codes = huffman_codes(DC_COUNTS, DC_SYMBOLS)
    bits, prev = Bits(), 0
    for dc in dcs:
        diff, prev = dc - prev, dc
        size = abs(diff).bit_length()
        bits.put(*codes[size])
        if size:
            bits.put(diff if diff > 0 else diff + (1 << size) - 1, size)
        bits.put(0, 1)  # end of block
    return bits.bytes()


def jpeg_tables():
    dqt = segment(0xDB, bytes([0]) + bytes([1] * 64))
    dht_dc = segment(0xC4, bytes([0x00]) + bytes(DC_COUNTS) + bytes(DC_SYMBOLS))
    dht_ac = segment(0xC4, bytes([0x10]) + bytes([1] + [0] * 15) + bytes([0]))
    return dqt + dht_dc + dht_ac


def sof(marker, width, height, sampling=0x11):
    return segment(marker, struct.pack(">BHHB", 8, height, width, 1) + bytes([1, sampling, 0]))


SOS_SEQUENTIAL = segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0]))


def grey_jpeg(width=64, height=64):
    """A valid baseline grey JPEG whose blocks each carry a different DC value."""
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    dcs = [(i * 37) % 200 - 100 for i in range(blocks)]
    return (b"\xff\xd8" + jpeg_tables() + sof(0xC0, width, height) + SOS_SEQUENTIAL +
            dc_only_data(dcs) + b"\xff\xd9")


def many_scans_jpeg(scans):
    """A progressive 8 x 8 grey JPEG that repeats its first DC scan `scans` times."""
    out = b"\xff\xd8" + jpeg_tables() + sof(0xC2, 8, 8)
    one_block = Bits()
    one_block.put(0, 2)  # DC difference 0
    scan = segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0])) + one_block.bytes()
    return out + scan * scans + b"\xff\xd9"


def bogus_progression_jpeg():
    """A progressive 8 x 8 grey JPEG whose first scan refines AC coefficients never sent."""
    eob = Bits()
    eob.put(0, 1)  # end of band, one block
    return (b"\xff\xd8" + jpeg_tables() + sof(0xC2, 8, 8) +
            segment(0xDA, bytes([1, 1, 0x00, 1, 63, 0x10])) + eob.bytes() + b"\xff\xd9")


def files():
    grey8 = GREYS
    f = {}

    # BMP
    f["bmp_empty.bmp"] = b""
    f["bmp_not_a_bmp.bmp"] = b"GIF89a" + bytes(40)
    f["bmp_cut_file_header.bmp"] = b"BM" + bytes(10)
    f["bmp_cut_info_header.bmp"] = bmp_file(4, 4, 24, pixels=bytes(48))[:34]
    f["bmp_cut_pixels.bmp"] = bmp_file(4, 4, 24, pixels=bytes(48))[:-24]
    f["bmp_zero_width.bmp"] = bmp_file(0, 4, 24)
    f["bmp_zero_height.bmp"] = bmp_file(4, 0, 24)
    f["bmp_negative_width.bmp"] = bmp_file(-4, 4, 24, pixels=bytes(48))
    f["bmp_offset_past_end.bmp"] = bmp(dib(2, 2, 24, pixels=bytes(16)), pixel_offset=5000)
    f["bmp_offset_in_header.bmp"] = bmp(dib(2, 2, 24, pixels=bytes(16)), pixel_offset=20)
    f["bmp_absurd_size.bmp"] = bmp_file(100000, 100000, 24, pixels=bytes(46))
    f["bmp_large_size_short_file.bmp"] = bmp_file(10000, 10000, 24, pixels=bytes(46))
    f["bmp_absurd_size_rle.bmp"] = bmp_file(100000, 100000, 8, 1, rle8([0, 1]), grey8)
    f["bmp_rle8_huge_from_few_bytes.bmp"] = bmp_file(8192, 8192, 8, 1, rle8([0, 1]), grey8)
    f["bmp_rle8_run_past_row.bmp"] = bmp_file(4, 2, 8, 1, rle8([5, 1, 0, 1]), grey8)
    f["bmp_rle8_literal_past_row.bmp"] = bmp_file(
        4, 2, 8, 1, rle8([2, 1, 0, 3, 1, 2, 3, 0, 0, 1]), grey8)
    f["bmp_rle4_run_past_row.bmp"] = bmp_file(3, 1, 4, 2, rle8([4, 0x12, 0, 1]), grey8[:64])
    f["bmp_rle8_delta_past_picture.bmp"] = bmp_file(4, 2, 8, 1, rle8([0, 2, 1, 3, 0, 1]), grey8)
    f["bmp_rle8_rows_past_last.bmp"] = bmp_file(
        2, 2, 8, 1, rle8([2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 1]), grey8)
    f["bmp_rle8_cut.bmp"] = bmp_file(4, 4, 8, 1, rle8([4, 1, 0, 0, 4, 2]), grey8)
    f["bmp_rle8_cut_literal.bmp"] = bmp_file(4, 4, 8, 1, rle8([0, 4, 1, 2]), grey8)
    f["bmp_rle_on_24_bits.bmp"] = bmp_file(4, 4, 24, 1, rle8([0, 1]))
    f["bmp_header_size_20.bmp"] = bmp(struct.pack("<IiiHHI", 20, 2, 2, 1, 24, 0) + bytes(16),
                                      pixel_offset=34)
    f["bmp_7_bits.bmp"] = bmp_file(4, 4, 7, pixels=bytes(64))
    f["bmp_cut_bit_fields.bmp"] = bmp_file(1, 1, 32, 3)[:56]
    f["bmp_no_colour_table.bmp"] = bmp(dib(4, 1, 8, pixels=bytes(4)), pixel_offset=54)
    f["bmp_jpeg_inside.bmp"] = bmp_file(4, 4, 0, 4, pixels=b"\xff\xd8\xff\xd9")
    f["bmp_unknown_compression.bmp"] = bmp_file(4, 4, 8, 9, pixels=bytes(16), palette=grey8)

    # Icons
    icon_dib = dib(2, 4, 32, pixels=bytes(2 * 2 * 4 + 2 * 4))
    f["ico_empty.ico"] = b""
    f["ico_cursor_type.ico"] = ico([(2, 2, 32, icon_dib)], type_=2)
    f["ico_no_images.ico"] = ico([])
    f["ico_directory_past_end.ico"] = ico([(2, 2, 32, icon_dib)], count=40)[:6 + 16 * 3]
    f["ico_image_past_end.ico"] = ico([(2, 2, 32, icon_dib, None, 5000)])
    f["ico_image_over_directory.ico"] = ico([(2, 2, 32, icon_dib, 0, None)])
    f["ico_image_of_no_bytes.ico"] = ico([(2, 2, 32, icon_dib, None, 0)])
    f["ico_cut_image.ico"] = ico([(2, 2, 32, icon_dib[:44])])
    f["ico_no_mask.ico"] = ico([(4, 4, 8, dib(4, 8, 8, pixels=bytes(16), palette=grey8[:8],
                                              colors_used=2))])
    f["ico_colour_table_past_image.ico"] = ico([(4, 4, 8, dib(4, 8, 8, pixels=bytes(4)))])
    f["ico_compressed_image.ico"] = ico([(4, 4, 8, dib(4, 8, 8, 1, rle8([0, 1]), grey8))])
    f["ico_absurd_size.ico"] = ico([(0, 0, 32, dib(100000, 200000, 32, pixels=bytes(64)))])
    f["ico_png_bad_crc.ico"] = ico([(4, 4, 32, png(ihdr_crc=0x12345678))])

    # PNG
    f["png_empty.png"] = b""
    f["png_signature_only.png"] = SIGNATURE
    f["png_bad_header_crc.png"] = png(ihdr_crc=0)
    f["png_bad_data_crc.png"] = png(idat_crc=0)
    f["png_cut_in_half.png"] = png(16, 16, raw=bytes(range(256)) * 3 + bytes(16 * 49 - 768))[:60]
    f["png_zero_width.png"] = png(width=0)
    f["png_absurd_size.png"] = png(100000, 100000, idat=zlib.compress(bytes(100)))
    f["png_huge_width.png"] = png(0x7FFFFFFF, 1, idat=zlib.compress(bytes(100)))
    f["png_colour_type_5.png"] = png(colour=5)
    f["png_rgb_4_bits.png"] = png(depth=4)
    f["png_missing_palette.png"] = png(colour=3)
    f["png_broken_deflate.png"] = png(idat=b"\x78\x9c" + bytes([0xFF] * 20))
    f["png_no_image_data.png"] = png(with_idat=False)
    f["png_short_image_data.png"] = png(8, 8, idat=zlib.compress(bytes(20)))

    # JPEG
    good = grey_jpeg()
    f["jpg_empty.jpg"] = b""
    f["jpg_not_a_jpeg.jpg"] = b"\x89PNG\r\n\x1a\n" + bytes(40)
    f["jpg_cut_in_half.jpg"] = good[:len(good) // 2 + 40]
    f["jpg_headers_only.jpg"] = good[:good.index(b"\xff\xda") + 10]
    f["jpg_absurd_size.jpg"] = (b"\xff\xd8" + jpeg_tables() + sof(0xC0, 65000, 65000) +
                                SOS_SEQUENTIAL + dc_only_data([0] * 4) + b"\xff\xd9")
    f["jpg_zero_height.jpg"] = (b"\xff\xd8" + jpeg_tables() + sof(0xC0, 8, 0) +
                                SOS_SEQUENTIAL + dc_only_data([0]) + b"\xff\xd9")
    f["jpg_many_scans.jpg"] = many_scans_jpeg(1000)
    f["jpg_bogus_progression.jpg"] = bogus_progression_jpeg()
    f["jpg_unknown_component.jpg"] = (b"\xff\xd8" + jpeg_tables() + sof(0xC0, 8, 8) +
                                      segment(0xDA, bytes([1, 5, 0x00, 0, 63, 0])) +
                                      dc_only_data([0]) + b"\xff\xd9")
    f["jpg_zero_sampling.jpg"] = (b"\xff\xd8" + jpeg_tables() + sof(0xC0, 8, 8, 0x00) +
                                  SOS_SEQUENTIAL + dc_only_data([0]) + b"\xff\xd9")
    return f


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(files().items()):
        with open(os.path.join(OUT, name), "wb") as fh:
            fh.write(data)
    print(f"{len(files())} files written to {OUT}")


if __name__ == "__main__":
    main()
