// Compiled with libstdc++, the C++ library of Debian's Qt: the other half of qtbridge_libcxx.cpp.
#include <QMetaType>

extern "C" {

bool quendrix_register_converter(const void *function, bool (*call)(const void *, const void *, void *), int from,
                                 int to)
{
    return QMetaType::registerConverterFunction([function, call](const void *a, void *b) { return call(function, a, b); },
                                                QMetaType(from), QMetaType(to));
}

bool quendrix_register_mutable_view(const void *function, bool (*call)(const void *, void *, void *), int from,
                                    int to)
{
    return QMetaType::registerMutableViewFunction([function, call](void *a, void *b) { return call(function, a, b); },
                                                  QMetaType(from), QMetaType(to));
}

} // extern "C"
