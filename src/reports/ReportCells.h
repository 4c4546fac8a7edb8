#pragma once
// The cells of a report's rows, kept compactly: a year of an office of
// thousands holds millions of rows whose cells are mostly the same few
// hundred texts (days, categories, hours, YES and NO). A short cell is kept
// once in a pool and each row refers to it by a number of one or two bytes;
// a long or rare one (a comment) is kept in the row as UTF-8. Rows go into
// blocks of a fixed size, so that the store never copies what it holds as
// it grows.
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace reports {

class ReportCells {
public:
    // Where a row's cells begin.
    struct Place {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;
    };

    // Keeps the cells, each as it is given.
    Place add(const QStringList& cells);
    // One cell kept for `count` cells that read alike.
    Place addOne(const QString& cell);

    // The `count` cells kept at `place`.
    QStringList cells(Place place, int count) const;
    // The cell `col` of the `count` kept at `place`; empty beyond them.
    QString cell(Place place, int count, int col) const;

private:
    void encode(const QString& cell);
    Place keep();
    // Reads the cell at `at`, moving past it.
    QString decode(const unsigned char*& at) const;
    static void skip(const unsigned char*& at);

    std::vector<QString> pool_;
    QHash<QString, std::uint32_t> pooled_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::vector<std::uint32_t> blockSizes_;
    std::uint32_t used_ = 0;  // in the last block
    std::vector<unsigned char> row_;  // the row being encoded
};

}  // namespace reports
