#pragma once

#include "model/SettingIndex.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>

namespace qvx {

constexpr int kEntryCount = 128;
constexpr int kGeneralCount = 30;                 // entries 0..29 are general settings
constexpr int kFirstInput = setting::InputStart1; // entries 30..127 are input assignments
constexpr int kCrosshairs = setting::Crosshairs;
constexpr int kVsync = setting::Vsync;
constexpr int kMaxSections = 256; // section indexes are counted in one byte

enum SettingKind : quint8 { KindPlayer1 = 0, KindPlayer2 = 1, KindGeneral = 3 };

struct SettingEntry {
    quint8 Kind = 0;
    QString Value;
    QString Name;
};

struct SettingsSection {
    QString Name;
    std::array<SettingEntry, kEntryCount> Entries;
    quint8 InputMethod = 0;
};

// Section 0 "Default", section 1 global, 2.. one per game.
class SettingsTable {
  public:
    SettingsTable();

    // Back to exactly the two sections 0 and 1, both empty.
    void Reset();

    int count() const { return m_sections.size(); }
    int lastIndex() const { return m_sections.size() - 1; }
    SettingsSection& operator[](int i) { return m_sections[i]; }
    const SettingsSection& operator[](int i) const { return m_sections[i]; }
    SettingsSection& last() { return m_sections.last(); }

    // Appends an empty section named name; answers its index, or -1 when the table is full.
    int AppendSection(const QString& name);
    void RemoveLast() { m_sections.removeLast(); }

    // Index of the last game section (2..) with exactly this name, -1 if none.
    int FindLastGameSection(const QString& name) const;
    // Index of the first game section (2..) with exactly this name, -1 if none.
    int FindFirstGameSection(const QString& name) const;

    // Name lookup over section 0, letter case ignored: answered from a hash, not a walk.
    int IndexOfName(const QString& name) const;
    void RebuildNameIndex();

  private:
    QVector<SettingsSection> m_sections;
    QHash<QString, int> m_nameIndex;  // lower-case name -> entry index
    QHash<QString, int> m_exactIndex; // name as in section 0 -> the same entry index
};

// The 128 built-in defaults, in index order.
struct DefaultRecord {
    const char* Name;
    quint8 Kind;
    const char* Value;
};
const std::array<DefaultRecord, kEntryCount>& BuiltInDefaults();

} // namespace qvx
