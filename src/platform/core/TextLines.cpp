#include "platform/core/TextLines.h"

#include "platform/core/TextCodec.h"

#include <cstring>

namespace qvx {

namespace {

// Whether every CR is followed by LF and every LF follows a CR. Four characters are looked at
// at once while none of them is a control character, as in nearly all of a text.
bool HasCrLfThroughout(const char16_t* in, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            quint64 four;
            std::memcpy(&four, in + i, sizeof four);
            if (((four - 0x0020002000200020ull) & ~four & 0x8000800080008000ull) == 0) {
                i += 4;
                continue;
            }
        }
        const char16_t c = in[i];
        if (c == u'\r') {
            if (i + 1 >= n || in[i + 1] != u'\n')
                return false;
            i += 2;
            continue;
        }
        if (c == u'\n')
            return false; // a LF without its CR: the CR before a LF is passed over above
        ++i;
    }
    return true;
}

} // namespace

QString JoinLines(const QByteArray& bytes)
{
    QString text = DecodeTextByLine(bytes);
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    const bool open = n > 0 && in[n - 1] != u'\r' && in[n - 1] != u'\n';
    if (!open && HasCrLfThroughout(in, n))
        return text;
    qsizetype extra = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == u'\r') {
            if (i + 1 < n && in[i + 1] == u'\n')
                ++i;
            else
                ++extra;
        } else if (in[i] == u'\n') {
            ++extra;
        }
    }
    QString out(n + extra + (open ? 2 : 0), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c == u'\r' || c == u'\n') {
            *dst++ = u'\r';
            *dst++ = u'\n';
            if (c == u'\r' && i + 1 < n && in[i + 1] == u'\n')
                ++i;
        } else {
            *dst++ = c;
        }
    }
    if (open) {
        *dst++ = u'\r';
        *dst++ = u'\n';
    }
    return out;
}

} // namespace qvx
