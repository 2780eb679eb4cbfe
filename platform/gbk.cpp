#include "platform/gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// One converter per direction and thread: opening one costs more than most conversions do.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != invalid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != invalid(); }

    // Where a unit of the input cannot be converted, writes '?' and skips the unit, whose length
    // skipLength reports.
    template <typename SkipLength> QByteArray run(const char* data, size_t size, SkipLength skipLength) {
        QByteArray out;
        if (!ok()) return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(size * 2 + 16));
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        size_t written = 0;
        while (inLeft > 0) {
            char* dst = out.data() + written;
            size_t outLeft = size_t(out.size()) - written;
            const size_t rc = iconv(m_cd, &in, &inLeft, &dst, &outLeft);
            const int error = errno;
            written = size_t(out.size()) - outLeft;
            if (rc != size_t(-1)) break;
            if (error == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ: an unconvertible unit; EINVAL: a unit cut off at the end.
            if (size_t(out.size()) == written) out.resize(out.size() * 2);
            out[qsizetype(written++)] = '?';
            const size_t skip = error == EINVAL ? inLeft : std::min(inLeft, skipLength(in, inLeft));
            in += skip;
            inLeft -= skip;
        }
        out.resize(qsizetype(written));
        return out;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

size_t utf8SequenceLength(const char* p, size_t) {
    const uchar lead = uchar(*p);
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

QByteArray encode(Converter& converter, const QString& text) {
    if (text.isEmpty()) return {};
    const QByteArray utf8 = text.toUtf8();
    return converter.run(utf8.constData(), size_t(utf8.size()), utf8SequenceLength);
}

QString decode(Converter& converter, const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // A bad lead byte is skipped alone, so the byte after it gets its own chance.
    return QString::fromUtf8(converter.run(bytes.constData(), size_t(bytes.size()),
                                           [](const char*, size_t) { return size_t(1); }));
}

} // namespace

QByteArray ToGbk(const QString& text) {
    thread_local Converter toGbk("GBK", "UTF-8");
    return encode(toGbk, text);
}

QString FromGbk(const QByteArray& gbk) {
    thread_local Converter fromGbk("UTF-8", "GBK");
    return decode(fromGbk, gbk);
}

QByteArray ToGb18030(const QString& text) {
    thread_local Converter toGb18030("GB18030", "UTF-8");
    return encode(toGb18030, text);
}

QString FromGb18030(const QByteArray& bytes) {
    thread_local Converter fromGb18030("UTF-8", "GB18030");
    return decode(fromGb18030, bytes);
}
