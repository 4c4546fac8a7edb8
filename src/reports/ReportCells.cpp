#include "reports/ReportCells.h"

#include <algorithm>
#include <cstring>

namespace reports {

namespace {

// Cells up to this length are pooled while the pool has room; a pool of
// distinct texts this size stays a few megabytes even when every cell of
// a report differs.
constexpr qsizetype kPooledLength = 40;
constexpr std::size_t kPoolMost = 1 << 16;
constexpr std::uint32_t kBlockSize = 1 << 20;

void putNumber(std::vector<unsigned char>& out, std::uint64_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<unsigned char>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<unsigned char>(n));
}

std::uint64_t takeNumber(const unsigned char*& at) {
    std::uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *at++;
        n |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return n;
    }
}

}  // namespace

// A cell is a number: a pooled text's index times two, or the length of
// the UTF-8 bytes that follow times two plus one.
void ReportCells::encode(const QString& cell) {
    if (cell.size() <= kPooledLength) {
        if (const auto found = pooled_.constFind(cell); found != pooled_.constEnd()) {
            putNumber(row_, std::uint64_t(*found) << 1);
            return;
        }
        if (pool_.size() < kPoolMost) {
            const auto id = std::uint32_t(pool_.size());
            pool_.push_back(cell);
            pooled_.insert(cell, id);
            putNumber(row_, std::uint64_t(id) << 1);
            return;
        }
    }
    const QByteArray bytes = cell.toUtf8();
    putNumber(row_, (std::uint64_t(bytes.size()) << 1) | 1);
    row_.insert(row_.end(), bytes.begin(), bytes.end());
}

ReportCells::Place ReportCells::keep() {
    const auto size = std::uint32_t(row_.size());
    if (blocks_.empty() || blockSizes_.back() - used_ < size) {
        const std::uint32_t blockSize = std::max(kBlockSize, size);
        // Left unwritten until used, so that the block's pages cost nothing before.
        blocks_.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[blockSize]));
        blockSizes_.push_back(blockSize);
        used_ = 0;
    }
    const Place place{std::uint32_t(blocks_.size() - 1), used_};
    if (size > 0) std::memcpy(blocks_.back().get() + used_, row_.data(), size);
    used_ += size;
    row_.clear();
    return place;
}

ReportCells::Place ReportCells::add(const QStringList& cells) {
    for (const QString& c : cells) encode(c);
    return keep();
}

ReportCells::Place ReportCells::addOne(const QString& cell) {
    encode(cell);
    return keep();
}

QString ReportCells::decode(const unsigned char*& at) const {
    const std::uint64_t n = takeNumber(at);
    if (!(n & 1)) return pool_[std::size_t(n >> 1)];
    const auto length = qsizetype(n >> 1);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(at), length);
    at += length;
    return text;
}

void ReportCells::skip(const unsigned char*& at) {
    const std::uint64_t n = takeNumber(at);
    if (n & 1) at += qsizetype(n >> 1);
}

QStringList ReportCells::cells(Place place, int count) const {
    QStringList out;
    if (count <= 0) return out;
    out.reserve(count);
    const unsigned char* at = blocks_[place.block].get() + place.offset;
    for (int c = 0; c < count; ++c) out << decode(at);
    return out;
}

QString ReportCells::cell(Place place, int count, int col) const {
    if (col < 0 || col >= count) return {};
    const unsigned char* at = blocks_[place.block].get() + place.offset;
    for (int c = 0; c < col; ++c) skip(at);
    return decode(at);
}

}  // namespace reports
