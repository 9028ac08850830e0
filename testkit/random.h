// Seeded random numbers that are the same on every platform and standard library (splitmix64), so
// that a seed always names the same generated description, the same edits or the same sequence of
// commands.
#pragma once

#include <QList>
#include <QtGlobal>

#include <concepts>

namespace quendrix::fixture {

class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}

    quint64 next()
    {
        quint64 z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // From 0 to n - 1, of n's type; 0, drawing nothing, when n is 0 or less.
    template<std::integral N>
    N below(N n)
    {
        return n > 0 ? N(next() % quint64(n)) : N(0);
    }

    // From lo to hi, both included; lo when hi is less.
    int between(int lo, int hi) { return lo + int(below(qint64(hi) - lo + 1)); }

    // True with the probability p, from 0 to 1.
    bool chance(double p) { return double(next() >> 11) * 0x1.0p-53 < p; }

    // True in `percent` of 100 draws of below(100).
    bool chancePercent(int percent) { return below(100) < percent; }

    // One element of a list that is not empty.
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(below(list.size()));
    }

private:
    quint64 state_;
};

} // namespace quendrix::fixture
