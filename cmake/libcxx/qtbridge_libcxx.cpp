// Compiled with libc++: the Qt functions whose parameters are types of the C++ library, for
// programs built with libc++ against a Qt built with libstdc++ (Debian's). Their names carry
// libc++'s std::__1 and so are not in that Qt; each forwards to the one that is
// (qtbridge_libstdcxx.cpp) or does the same work with Qt's other functions.
#include <QJsonObject>
#include <QMetaType>

extern "C" {
bool quendrix_register_converter(const void *function, bool (*call)(const void *, const void *, void *), int from,
                                 int to);
bool quendrix_register_mutable_view(const void *function, bool (*call)(const void *, void *, void *), int from,
                                    int to);
}

bool QMetaType::registerConverterFunction(const ConverterFunction &f, QMetaType from, QMetaType to)
{
    // Qt keeps a registered function for the rest of the run; so is the copy it calls.
    const auto *kept = new ConverterFunction(f);
    return quendrix_register_converter(
        kept, [](const void *function, const void *a, void *b) { return (*static_cast<const ConverterFunction *>(function))(a, b); },
        from.id(), to.id());
}

bool QMetaType::registerMutableViewFunction(const MutableViewFunction &f, QMetaType from, QMetaType to)
{
    const auto *kept = new MutableViewFunction(f);
    return quendrix_register_mutable_view(
        kept, [](const void *function, void *a, void *b) { return (*static_cast<const MutableViewFunction *>(function))(a, b); },
        from.id(), to.id());
}

QJsonObject::QJsonObject(std::initializer_list<QPair<QString, QJsonValue>> args) : QJsonObject()
{
    for (const auto &[key, value] : args)
        insert(key, value);
}
