#include "GifWriter.h"

#include <QFile>

#include <stdexcept>
#include <unordered_map>

namespace makeimages {

namespace {

constexpr int MaxCodeSize = 12;
constexpr int MaxCodes = 1 << MaxCodeSize;

void PutWord(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

// Packs codes least significant bit first and cuts the bytes into sub-blocks of at most 255.
class CodeWriter
{
public:
    void Put(int code, int size)
    {
        buffer_ |= static_cast<uint32_t>(code) << bits_;
        bits_ += size;
        while (bits_ >= 8) {
            bytes_.append(static_cast<char>(buffer_ & 0xff));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }

    QByteArray Finish()
    {
        if (bits_ > 0)
            bytes_.append(static_cast<char>(buffer_ & 0xff));
        QByteArray blocks;
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const qsizetype length = std::min<qsizetype>(255, bytes_.size() - at);
            blocks.append(static_cast<char>(length));
            blocks.append(bytes_.mid(at, length));
        }
        blocks.append('\0');
        return blocks;
    }

private:
    QByteArray bytes_;
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// Smallest n >= 1 with 2^n >= colours, as the colour table size field counts.
int TableBits(qsizetype colours)
{
    int bits = 1;
    while ((qsizetype{1} << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

QByteArray LzwImageData(const std::vector<uint8_t>& indices, int minimumCodeSize)
{
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    CodeWriter writer;
    // The table maps (prefix code, next index) to a code.
    std::unordered_map<uint32_t, int> table;
    int codeSize = minimumCodeSize + 1;
    int nextCode = endCode + 1;
    writer.Put(clearCode, codeSize);

    int prefix = -1;
    for (const uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | index;
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.Put(prefix, codeSize);
        table.emplace(key, nextCode++);
        // The decoder adds each entry one code later than this encoder, so the code size
        // grows once the entry just added no longer fits the current size.
        if (nextCode == MaxCodes) {
            writer.Put(clearCode, codeSize);
            table.clear();
            codeSize = minimumCodeSize + 1;
            nextCode = endCode + 1;
        } else if (nextCode > (1 << codeSize) && codeSize < MaxCodeSize) {
            ++codeSize;
        }
        prefix = index;
    }
    if (prefix >= 0) {
        writer.Put(prefix, codeSize);
        // The decoder adds one more entry after this last code; the end code must be read
        // with the size that entry gives.
        if (nextCode == (1 << codeSize) && codeSize < MaxCodeSize)
            ++codeSize;
    }
    writer.Put(endCode, codeSize);

    QByteArray data;
    data.append(static_cast<char>(minimumCodeSize));
    data.append(writer.Finish());
    return data;
}

QByteArray EncodeGif(const GifAnimation& animation)
{
    if (animation.palette.isEmpty() || animation.palette.size() > 256)
        throw std::invalid_argument("a GIF palette holds 1 to 256 colours");
    const int bits = TableBits(animation.palette.size());

    QByteArray out("GIF89a");
    PutWord(out, animation.width);
    PutWord(out, animation.height);
    // Global colour table present, 8-bit colour resolution, table size 2^bits.
    out.append(static_cast<char>(0x80 | 0x70 | (bits - 1)));
    out.append('\0'); // background colour index
    out.append('\0'); // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb colour = i < animation.palette.size() ? animation.palette[i] : 0;
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }

    // Loop forever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    PutWord(out, 0);
    out.append('\0');

    const int minimumCodeSize = std::max(2, bits);
    const size_t pixels = static_cast<size_t>(animation.width) * animation.height;
    for (const std::vector<uint8_t>& frame : animation.frames) {
        if (frame.size() != pixels)
            throw std::invalid_argument("a GIF frame has the wrong number of pixels");
        // Graphic control extension: each frame replaces the last (disposal "do not dispose"),
        // no transparency.
        out.append("\x21\xf9\x04\x04", 4);
        PutWord(out, animation.delayCentiseconds);
        out.append('\0');
        out.append('\0');
        // Image descriptor covering the whole screen, no local table, not interlaced.
        out.append('\x2c');
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, animation.width);
        PutWord(out, animation.height);
        out.append('\0');
        out.append(LzwImageData(frame, minimumCodeSize));
    }
    out.append('\x3b');
    return out;
}

void WriteGif(const GifAnimation& animation, const QString& path)
{
    const QByteArray bytes = EncodeGif(animation);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace makeimages
