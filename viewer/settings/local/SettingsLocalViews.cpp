/*
 * Builds two alike groups, each a check box with a slider for minutes, and ties each to one
 * integer setting through a pointer to member. Load, OnBoxClicked and ApplyOwn work on the pairs
 * alone, so none of them names a particular view. In the setting, zero or less means no automatic
 * update, and a positive number is the interval in minutes.
 */
#include "viewer/settings/local/SettingsLocalViews.h"

#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace settings_kit;

namespace {

// The fixed texts of one group together with the settings field it edits. The constructor copies
// the field pointer into the matching pair, and the texts go straight into the widgets.
struct PairText {
    const char* pszGroup;
    const char* pszLine;
    const char* pszBox;
    int32_t CViewerSettings::*pField;
};

// Read with the same index as m_arrPairs, so the order here decides which pair serves which view,
// and there must be a row for each pair.
constexpr PairText kPairs[] = {
    {"Network View", "Use this option to automatically update the network view every specified period of minutes.",
     "Enable network view automatic update", &CViewerSettings::m_nViewAutoUpdateNetworks},
    {"Performance View",
     "Use this option to automatically update the performance view every specified period of minutes.",
     "Enable performance view automatic update", &CViewerSettings::m_nViewAutoUpdatePerformance},
};

} // namespace

CSettingsLocalViews::CSettingsLocalViews(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Use this option to set automatic update for the views that will be display on your computer.", this));
    for (size_t i = 0; i < m_arrPairs.size(); ++i) {
        auto* pGroup = new QGroupBox(kPairs[i].pszGroup, this);
        auto* pGrid = new QGridLayout(pGroup);
        QLabel* pLine = Text(kPairs[i].pszLine, pGroup);
        pLine->setWordWrap(true);
        // The lambdas below keep referring to this pair after the loop ends. That works because it
        // is an element of the page's own fixed array and not a local copy.
        Pair& pair = m_arrPairs[i];
        pair.pField = kPairs[i].pField;
        pair.pBox = Check(kPairs[i].pszBox, pGroup);
        pair.pSlider = new QSlider(Qt::Horizontal, pGroup);
        pair.pSlider->setAccessibleName(QString(kPairs[i].pszGroup) + " update");
        pair.pSlider->setRange(1, 10);
        pair.pSlider->setTickPosition(QSlider::TicksBelow);
        pair.pValue = Text("0", pGroup);
        pair.pValue->setMinimumWidth(20);
        pair.pValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pair.pUnit = Text("minute(s).", pGroup);
        pGrid->addWidget(pLine, 0, 0, 1, 3);
        pGrid->addWidget(pair.pBox, 1, 0, 1, 3);
        pGrid->addWidget(pair.pSlider, 2, 0);
        pGrid->addWidget(pair.pValue, 2, 1);
        pGrid->addWidget(pair.pUnit, 2, 2);
        pLayout->addWidget(pGroup);
        for (QWidget* p : std::initializer_list<QWidget*> {pair.pSlider, pair.pValue, pair.pUnit})
            p->setEnabled(false);
        connect(pair.pBox, &QCheckBox::clicked, this, [this, &pair] { OnBoxClicked(pair); });
        connect(pair.pSlider, &QSlider::valueChanged, this, [this, &pair] {
            // Keeps the "0" of a switched-off group in place. The page is marked as modified
            // either way.
            if (pair.pSlider->isEnabled())
                pair.pValue->setText(QString::number(pair.pSlider->value()));
            SetModified();
        });
    }
    pLayout->addStretch();
}

void CSettingsLocalViews::Load(const CZandrelDoc&)
{
    if (!m_context.pViewerSettings)
        return;
    const CViewerSettings& settings = m_context.pViewerSettings->Settings();
    for (Pair& pair : m_arrPairs) {
        const int32_t nMinutes = settings.*pair.pField;
        // The group stays as the constructor made it: unticked, disabled and showing "0".
        if (nMinutes <= 0)
            continue;
        // Loading must not mark the page as modified. As the blocked signal cannot update the
        // label either, the text is set by hand below.
        const QSignalBlocker block(pair.pSlider);
        pair.pBox->setChecked(true);
        for (QWidget* p : std::initializer_list<QWidget*> {pair.pSlider, pair.pValue, pair.pUnit})
            p->setEnabled(true);
        // A stored 25 is shown as 10, and applying the page then writes 10. The label reads the
        // slider back so that both agree.
        pair.pSlider->setValue(std::min(nMinutes, 10));
        pair.pValue->setText(QString::number(pair.pSlider->value()));
    }
}

// Runs on the user's click only, since setChecked in Load does not emit clicked.
void CSettingsLocalViews::OnBoxClicked(Pair& pair)
{
    const bool bOn = pair.pBox->isChecked();
    {
        const QSignalBlocker block(pair.pSlider);
        pair.pSlider->setValue(bOn ? 1 : 0); // 0 holds at the low end
    }
    for (QWidget* p : std::initializer_list<QWidget*> {pair.pSlider, pair.pValue, pair.pUnit})
        p->setEnabled(bOn);
    // The slider cannot go below 1, so the "0" of a switched-off group comes from the box and not
    // from the slider.
    pair.pValue->setText(bOn ? QString::number(pair.pSlider->value()) : QString("0"));
    SetModified();
}

bool CSettingsLocalViews::ApplyOwn()
{
    if (!m_context.pViewerSettings)
        return false;
    CViewerSettings& settings = m_context.pViewerSettings->Edit();
    // A ticked box with the slider at 4 stores 4. An unticked one stores 0, whatever the slider
    // holds.
    for (const Pair& pair : m_arrPairs)
        settings.*pair.pField = pair.pBox->isChecked() ? pair.pSlider->value() : 0;
    return m_context.pViewerSettings->SaveLocalSettings();
}
