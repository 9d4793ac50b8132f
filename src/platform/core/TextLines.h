#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <bit>
#include <cstring>

namespace qvx {

// Decodes bytes (UTF-8, Windows-1252 line by line where a line is not UTF-8) and gives every line
// CR LF, whether it ended with CR LF, LF, CR or nothing: one pass, and none at all for a text that
// is already so.
QString JoinLines(const QByteArray& bytes);

// The file's UTF-8 bytes built in place: plain ASCII texts, nearly all of them, are copied
// byte by byte into room kept ahead.
class Utf8Builder {
  public:
    explicit Utf8Builder(qsizetype capacity) : m_bytes(capacity, Qt::Uninitialized), m_data(m_bytes.data()) {}

    void add(QLatin1StringView ascii)
    {
        room(ascii.size());
        std::memcpy(m_data + m_size, ascii.data(), std::size_t(ascii.size()));
        m_size += ascii.size();
    }
    void add(QStringView text)
    {
        room(3 * text.size()); // the most UTF-8 bytes one UTF-16 unit needs
        m_size = put(m_data + m_size, text) - m_data;
    }
    // One setting line, "name = value" and CR LF, with one check for room.
    void addSetting(QStringView name, QStringView value)
    {
        room(3 * (name.size() + value.size()) + 5);
        char* out = put(m_data + m_size, name);
        std::memcpy(out, " = ", 3);
        out = put(out + 3, value);
        std::memcpy(out, "\r\n", 2);
        m_size = out + 2 - m_data;
    }
    // One line of bytes made beforehand (a setting's "name = ") and a text, and CR LF.
    void addLine(QByteArrayView start, QStringView text)
    {
        room(start.size() + 3 * text.size() + 2);
        // An empty view may hold no pointer, which memcpy must not be given even for no bytes.
        std::memcpy(m_data + m_size, start.data() ? start.data() : "", std::size_t(start.size()));
        char* out = put(m_data + m_size + start.size(), text);
        std::memcpy(out, "\r\n", 2);
        m_size = out + 2 - m_data;
    }
    void addNumber(int n) { add(QLatin1StringView(QByteArray::number(n))); }
    // Room for n more bytes and where they begin, for a caller that writes them itself and then
    // hands the new end to commit(); bytes past that end are not kept.
    char* space(qsizetype n)
    {
        room(n);
        return m_data + m_size;
    }
    void commit(char* end) { m_size = end - m_data; }
    void crLf() { add(QLatin1StringView("\r\n")); }

    qsizetype size() const { return m_size; }

    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

  private:
    static char* put(char* out, QStringView text)
    {
        const char16_t* in = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        // Four characters at a time while all four are ASCII: their low bytes, side by side, are
        // the UTF-8 (the first character in the lowest bits).
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 4 <= n; i += 4) {
                quint64 four;
                std::memcpy(&four, in + i, sizeof four);
                if (four & 0xFF80FF80FF80FF80ull)
                    break;
                four = (four | (four >> 8)) & 0x0000FFFF0000FFFFull;
                const quint32 bytes = quint32(four | (four >> 16));
                std::memcpy(out, &bytes, sizeof bytes);
                out += 4;
            }
        }
        for (; i < n; ++i) {
            if (in[i] >= 0x80)
                return putConverted(out, text.mid(i));
            *out++ = char(in[i]);
        }
        return out;
    }
    // Out of line: the plain ASCII way stays short.
    [[gnu::noinline]] static char* putConverted(char* out, QStringView text)
    {
        const QByteArray bytes = text.toUtf8();
        std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
        return out + bytes.size();
    }
    void room(qsizetype n)
    {
        if (m_bytes.size() - m_size >= n)
            return;
        m_bytes.resize(qMax(2 * m_bytes.size(), m_size + n));
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    char* m_data;
    qsizetype m_size = 0;
};

} // namespace qvx
