#include "MedianCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace makeimages {

namespace {

struct Entry
{
    QRgb colour;
    int count;
};

int Channel(QRgb colour, int channel)
{
    return channel == 0 ? qRed(colour) : channel == 1 ? qGreen(colour) : qBlue(colour);
}

// A box of colours: its widest channel and that channel's range.
struct Box
{
    std::vector<Entry> entries;
    int channel = 0;
    int range = 0;
    long long pixels = 0;

    void Measure()
    {
        std::array<int, 3> low{255, 255, 255};
        std::array<int, 3> high{0, 0, 0};
        pixels = 0;
        for (const Entry& entry : entries) {
            pixels += entry.count;
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], Channel(entry.colour, c));
                high[c] = std::max(high[c], Channel(entry.colour, c));
            }
        }
        range = -1;
        for (int c = 0; c < 3; ++c)
            if (high[c] - low[c] > range) {
                range = high[c] - low[c];
                channel = c;
            }
    }

    QRgb Mean() const
    {
        std::array<long long, 3> sum{0, 0, 0};
        for (const Entry& entry : entries)
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<long long>(Channel(entry.colour, c)) * entry.count;
        auto mean = [&](int c) { return static_cast<int>((sum[c] + pixels / 2) / pixels); };
        return qRgb(mean(0), mean(1), mean(2));
    }
};

// Splits the box at the pixel-weighted median of its widest channel.
std::pair<Box, Box> Split(Box box)
{
    const int channel = box.channel;
    std::sort(box.entries.begin(), box.entries.end(), [channel](const Entry& a, const Entry& b) {
        return Channel(a.colour, channel) < Channel(b.colour, channel);
    });
    long long seen = 0;
    size_t cut = 1;
    for (size_t i = 0; i + 1 < box.entries.size(); ++i) {
        seen += box.entries[i].count;
        cut = i + 1;
        if (seen * 2 >= box.pixels)
            break;
    }
    Box first;
    Box second;
    first.entries.assign(box.entries.begin(), box.entries.begin() + cut);
    second.entries.assign(box.entries.begin() + cut, box.entries.end());
    first.Measure();
    second.Measure();
    return {first, second};
}

QList<QRgb> MedianCutPalette(std::vector<Entry> colours, int maxColours)
{
    std::vector<Box> boxes(1);
    boxes[0].entries = std::move(colours);
    boxes[0].Measure();
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose colours spread widest, weighted by how many pixels it covers.
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].entries.size() < 2)
                continue;
            const double score = boxes[i].range * std::sqrt(static_cast<double>(boxes[i].pixels));
            if (best < 0 || score > bestScore) {
                best = static_cast<int>(i);
                bestScore = score;
            }
        }
        if (best < 0)
            break;
        auto [first, second] = Split(std::move(boxes[best]));
        boxes[best] = std::move(first);
        boxes.push_back(std::move(second));
    }
    QList<QRgb> palette;
    for (const Box& box : boxes)
        palette.push_back(box.Mean());
    return palette;
}

uint8_t Nearest(const QList<QRgb>& palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

IndexedFrames ReduceColours(const std::vector<QImage>& frames, int maxColours)
{
    std::vector<QImage> rgb;
    std::unordered_map<QRgb, int> histogram;
    for (const QImage& frame : frames) {
        rgb.push_back(frame.convertToFormat(QImage::Format_RGB32));
        const QImage& image = rgb.back();
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                ++histogram[line[x] | 0xff000000u];
        }
    }

    std::vector<Entry> colours;
    for (const auto& [colour, count] : histogram)
        colours.push_back({colour, count});
    std::sort(colours.begin(), colours.end(),
              [](const Entry& a, const Entry& b) { return a.colour < b.colour; });

    IndexedFrames result;
    std::unordered_map<QRgb, uint8_t> lookup;
    if (static_cast<int>(colours.size()) <= maxColours) {
        for (const Entry& entry : colours) {
            lookup[entry.colour] = static_cast<uint8_t>(result.palette.size());
            result.palette.push_back(entry.colour);
        }
    } else {
        result.palette = MedianCutPalette(colours, maxColours);
        for (const Entry& entry : colours)
            lookup[entry.colour] = Nearest(result.palette, entry.colour);
    }

    for (const QImage& image : rgb) {
        std::vector<uint8_t> indices;
        indices.reserve(static_cast<size_t>(image.width()) * image.height());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                indices.push_back(lookup.at(line[x] | 0xff000000u));
        }
        result.indices.push_back(std::move(indices));
    }
    return result;
}

} // namespace makeimages
