// Renaming of input assignments between the generic and the Raw Input (device) form: each
// renaming is idempotent, and generic names survive a trip to the device form and back.
#include "FuzzSupport.h"

#include "input/core/InputNames.h"

using namespace qvx;

namespace {

using Values = std::array<QString, kEntryCount>;

// The fuzzer's text spread over the 98 inputs, one line each; a short input repeats.
void FillInputs(OptionsSession& session, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (int i = kFirstInput; i < kEntryCount; ++i)
        session.WorkingValues[i] = parts[(i - kFirstInput) % parts.size()];
    for (int i = 0; i < kFirstInput; ++i)
        session.WorkingValues[i] = text.left(8);
}

QString Where(const Values& a, const Values& b)
{
    for (int i = 0; i < kEntryCount; ++i)
        if (a[i] != b[i])
            return QStringLiteral("entry %1: '%2' / '%3'").arg(i).arg(a[i], b[i]);
    return {};
}

bool SameIgnoringCase(const Values& a, const Values& b)
{
    for (int i = 0; i < kEntryCount; ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    AppState state = fuzz::FreshState();
    OptionsSession session;
    FillInputs(session, text);
    const Values original = session.WorkingValues;

    ToDeviceInputNames(state, session);
    const Values device = session.WorkingValues;
    ToDeviceInputNames(state, session);
    FUZZ_CHECK(session.WorkingValues == device, Where(device, session.WorkingValues));
    for (int i = 0; i < kFirstInput; ++i)
        FUZZ_CHECK(device[i] == original[i], QStringLiteral("general entry %1 changed").arg(i));

    session.WorkingValues = original;
    ToGenericInputNames(session);
    const Values generic = session.WorkingValues;
    ToGenericInputNames(session);
    FUZZ_CHECK(session.WorkingValues == generic, Where(generic, session.WorkingValues));
    for (int i = 0; i < kFirstInput; ++i)
        FUZZ_CHECK(generic[i] == original[i], QStringLiteral("general entry %1 changed").arg(i));

    // Generic names go to the device form and come back (the renaming writes upper case).
    ToDeviceInputNames(state, session);
    ToGenericInputNames(session);
    FUZZ_CHECK(SameIgnoringCase(session.WorkingValues, generic), Where(generic, session.WorkingValues));

    // Device names of player 1 never name mouse 2, nor of player 2 mouse 1; keyboards are always 1.
    for (int i = kFirstInput; i < kEntryCount; ++i) {
        const QString& value = device[i];
        FUZZ_CHECK(!value.contains(QStringLiteral("KEY_"), Qt::CaseInsensitive), value);
        FUZZ_CHECK(!value.contains(QStringLiteral("MOUSE_"), Qt::CaseInsensitive), value);
    }
    return 0;
}
