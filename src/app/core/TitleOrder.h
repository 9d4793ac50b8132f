#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QCollator;

namespace qvx {

// Orders game titles as a reader of the launcher's language expects: accents and letter case do not
// push a title away from its neighbours ("Éclair" next to "Eagle", not after "Zebra").
class TitleOrder {
  public:
    explicit TitleOrder(quint8 language);
    ~TitleOrder();
    TitleOrder(const TitleOrder&) = delete;
    TitleOrder& operator=(const TitleOrder&) = delete;

    // True when a sorts before b; titles that compare equal are neither, so a stable sort keeps
    // their catalogue order.
    bool operator()(const QString& a, const QString& b) const;

  private:
    quint8 m_language;
    // Made at the first title that is not plain printable ASCII: most catalogues never need it.
    mutable std::unique_ptr<QCollator> m_collator;
};

} // namespace qvx
