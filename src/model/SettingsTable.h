#pragma once

#include "model/SettingIndex.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <vector>

namespace qvx {

constexpr int kEntryCount = 128;
constexpr int kGeneralCount = 30;                 // entries 0..29 are general settings
constexpr int kFirstInput = setting::InputStart1; // entries 30..127 are input assignments
constexpr int kCrosshairs = setting::Crosshairs;
constexpr int kVsync = setting::Vsync;
constexpr int kMaxSections = 256; // section indexes are counted in one byte

enum SettingKind : quint8 { KindPlayer1 = 0, KindPlayer2 = 1, KindGeneral = 3 };

struct SettingEntry {
    QString Value;
};

// The values of one section; the names and kinds of the entries are the table's (Name, Kind).
// A game section sets a few general settings and seldom an input: each of the two parts is made
// at its first write, and a part not yet made reads as all empty. A part never changes size once
// made, so a reference to a value stays good while the section lives.
class SectionEntries {
  public:
    SettingEntry& operator[](int i)
    {
        if (i < kGeneralCount)
            return Made(m_general, kGeneralCount)[i];
        return Made(m_inputs, kEntryCount - kGeneralCount)[i - kGeneralCount];
    }
    const SettingEntry& operator[](int i) const
    {
        const std::vector<SettingEntry>& part = i < kGeneralCount ? m_general : m_inputs;
        return part.empty() ? kUnset : part[i < kGeneralCount ? i : i - kGeneralCount];
    }

    // The general settings side by side, or nullptr while their part is not made (all empty):
    // for walking them without a check of each.
    const SettingEntry* General() const { return m_general.empty() ? nullptr : m_general.data(); }

  private:
    static std::vector<SettingEntry>& Made(std::vector<SettingEntry>& part, int size)
    {
        if (part.empty())
            part.resize(size);
        return part;
    }

    static const SettingEntry kUnset;
    std::vector<SettingEntry> m_general; // entries 0..29, or none
    std::vector<SettingEntry> m_inputs;  // entries 30..127, or none
};

struct SettingsSection {
    QString Name;
    SectionEntries Entries;
    quint8 InputMethod = 0;
};

// Section 0 "Default", section 1 global, 2.. one per game. Every section holds the same entries,
// named and kinded as the built-in defaults are.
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

    // The name of entry i, as the configuration file spells it, and its kind (SettingKind).
    const QString& Name(int i) const { return m_names[i]; }
    quint8 Kind(int i) const { return m_kinds[i]; }

    // Name lookup, letter case ignored: answered from a hash, not a walk.
    int IndexOfName(const QString& name) const;

  private:
    QVector<SettingsSection> m_sections;
    std::array<QString, kEntryCount> m_names;
    std::array<quint8, kEntryCount> m_kinds{};
    QHash<QString, int> m_nameIndex;  // lower-case name -> entry index
    QHash<QString, int> m_exactIndex; // name as spelt in m_names -> the same entry index
};

// The 128 built-in defaults, in index order.
struct DefaultRecord {
    const char* Name;
    quint8 Kind;
    const char* Value;
};
const std::array<DefaultRecord, kEntryCount>& BuiltInDefaults();

} // namespace qvx
