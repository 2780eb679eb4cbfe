#include "platform/gbk.h"
#include "rules/pinyin.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QVector>
#include <benchmark/benchmark.h>

namespace {

constexpr int kNames = 100000;

// Goods-like names: a few GB2312 characters (mostly level 1, some level 2), a blank now and then,
// and a Latin or digit suffix such as a size.
const QVector<QByteArray>& gbkNames() {
    static const QVector<QByteArray> names = [] {
        QRandomGenerator random(20240601);
        static const char* suffixes[] = {"", "500ml", " 1.5L", "XL", "250g", " A4", "x12"};
        QVector<QByteArray> out;
        out.reserve(kNames);
        for (int i = 0; i < kNames; ++i) {
            QByteArray name;
            const int chars = 2 + int(random.bounded(7));
            for (int k = 0; k < chars; ++k) {
                const bool level2 = random.bounded(5) == 0;
                const int row = level2 ? 0xD8 + int(random.bounded(32)) : 0xB0 + int(random.bounded(40));
                name.append(char(row));
                name.append(char(0xA1 + random.bounded(94)));
                if (random.bounded(10) == 0) name.append(' ');
            }
            name.append(suffixes[random.bounded(int(std::size(suffixes)))]);
            out.append(name);
        }
        return out;
    }();
    return names;
}

const QVector<QString>& textNames() {
    static const QVector<QString> names = [] {
        QVector<QString> out;
        out.reserve(kNames);
        for (const QByteArray& gbk : gbkNames())
            out.append(FromGbk(gbk));
        return out;
    }();
    return names;
}

// The algorithm itself on GBK bytes.
void BM_PinyinInitialsGbk(benchmark::State& state) {
    const auto& names = gbkNames();
    for (auto _ : state) {
        for (const QByteArray& name : names)
            benchmark::DoNotOptimize(PinyinInitials(name));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_PinyinInitialsGbk)->Unit(benchmark::kMillisecond);

// What an editor pays on save: text to GBK, the algorithm, and back.
void BM_PinyinInitialsText(benchmark::State& state) {
    const auto& names = textNames();
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(PinyinInitials(name));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_PinyinInitialsText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
