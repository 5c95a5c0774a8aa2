#pragma once
// What screen readers and UI tests see of a summary page with two painted
// gauges: its child widgets, then the gauges as indicators named by their
// captions, whose value is the text they show ("82.375 %"; empty while a
// gauge has no value).
#include "viewer/widgets/AccessibleKit.h"

#include <QAccessibleWidget>
#include <QRect>

#include <array>

// What the page's accessibility reads of its two gauges.
class CSummaryGauges {
public:
    virtual double Usage() const = 0;
    virtual double Availability() const = 0;
    // Whether the gauge shows a value: not while there is nothing to
    // average.
    virtual bool HasUsage() const = 0;
    virtual bool HasAvailability() const = 0;
    virtual QRect UsageGauge() const = 0;
    virtual QRect AvailabilityGauge() const = 0;

protected:
    ~CSummaryGauges() = default;
};

class CSummaryWndAccessible : public QAccessibleWidget {
public:
    // pPage: a widget that is a CSummaryGauges too.
    template <class TPage>
    explicit CSummaryWndAccessible(TPage* pPage)
        : CSummaryWndAccessible(pPage, static_cast<const CSummaryGauges*>(pPage))
    {
    }
    ~CSummaryWndAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;

private:
    CSummaryWndAccessible(QWidget* pPage, const CSummaryGauges* pGauges);

    const CSummaryGauges* m_pGauges;
    mutable std::array<QAccessible::Id, 2> m_arrGauges {};
};

// Gives the widgets of class TPage (a QWidget and a CSummaryGauges) this
// accessibility; once, however often it is called.
template <class TPage>
void InstallSummaryWndAccessibility()
{
    InstallWidgetAccessibility<TPage, CSummaryWndAccessible>();
}
