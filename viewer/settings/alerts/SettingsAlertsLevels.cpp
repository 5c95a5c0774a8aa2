/*
 * Shows five severity levels and keeps them in ascending order while the user edits them. Every
 * change of a spin box runs OnLevelChanged, which pulls the other levels along through the same
 * signal. Load blocks that signal, so stored values out of order stay visible until an edit; Apply
 * writes the five numbers back as text.
 */
#include "viewer/settings/alerts/SettingsAlertsLevels.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

#include <charconv>

using namespace settings_kit;

namespace {

const char* const kSeverities[] = {"Low", "Moderate", "Elevated", "High", "Severe"};
constexpr int kDefaults[] = {0, 20, 40, 60, 80};

// Four digits may be typed; the arrows stop at 99.
class CLevelSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // The upper bound grows with a typed value: one step down from 500 gives 499, where a fixed
    // bound of 99 would drop it to 99. From 95, ten steps up stop at 99.
    void stepBy(int nSteps) override { setValue(std::clamp(value() + nSteps, 0, std::max(99, value()))); }

protected:
    StepEnabled stepEnabled() const override
    {
        StepEnabled steps = StepNone;
        if (value() > 0)
            steps |= StepDownEnabled;
        if (value() < 99)
            steps |= StepUpEnabled;
        return steps;
    }
};

// A missing, empty or non-numeric entry, or one too large for int, leaves n at 0. Leading digits
// are enough: "20x" gives 20.
int LevelOf(const std::vector<std::string>& arr, size_t i)
{
    int n = 0;
    if (i < arr.size())
        std::from_chars(arr[i].data(), arr[i].data() + arr[i].size(), n);
    return n;
}

} // namespace

CSettingsAlertsLevels::CSettingsAlertsLevels(const Design& design, QWidget* pParent)
    : CSettingsPage(pParent),
      m_design(design)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text(design.pszIntro, this));
    auto* pGroup = new QGroupBox("Severity", this);
    auto* pGrid = new QGridLayout(pGroup);
    for (size_t i = 0; i < 5; ++i) {
        const QString strLabel = QString("%1 severity for %2 higher than").arg(kSeverities[i], design.pszMeasure);
        auto* pLevel = new CLevelSpinBox(pGroup);
        pLevel->setRange(0, 9999);
        pLevel->setAccessibleName(strLabel);
        m_arrLevels[i] = pLevel;
        pGrid->addWidget(Text(strLabel, pGroup), int(i), 0);
        pGrid->addWidget(pLevel, int(i), 1);
        pGrid->addWidget(Text(design.pszUnit, pGroup), int(i), 2);
        // Connected after the range is set, and no value is set in this loop: OnLevelChanged reads
        // all five pointers, and the later ones are still null here.
        connect(pLevel, &QSpinBox::valueChanged, this, [this, i] { OnLevelChanged(i); });
    }
    pGrid->setColumnStretch(3, 1);
    pLayout->addWidget(pGroup);
    CLinkLabel* pDefault = PageLink("Set default", this);
    pLayout->addWidget(pDefault, 0, Qt::AlignLeft);
    pLayout->addStretch();
    connect(pDefault, &QPushButton::clicked, this, &CSettingsAlertsLevels::SetDefault);
}

// With 0, 20, 40, 60, 80, setting the third to 70 raises the fourth to 70 and leaves 80 alone. The
// nested calls come to an end because setting a spin box to the value it has sends no signal.
void CSettingsAlertsLevels::OnLevelChanged(size_t nLevel)
{
    // Each level set here changes again and runs the rule for itself, until
    // the five are in order.
    const int nValue = m_arrLevels[nLevel]->value();
    for (size_t i = 0; i < 5; ++i) {
        const int nOther = m_arrLevels[i]->value();
        if ((i < nLevel && nOther > nValue) || (i > nLevel && nOther < nValue))
            m_arrLevels[i]->setValue(nValue);
    }
    SetModified();
}

void CSettingsAlertsLevels::SetDefault()
{
    // Going upwards, each default is above those already set, so the ordering rule leaves them as
    // they are.
    for (size_t i = 0; i < 5; ++i)
        m_arrLevels[i]->setValue(kDefaults[i]);
    SetModified();
}

void CSettingsAlertsLevels::Load(const CZandrelDoc& doc)
{
    // Missing entries read as 0; the stored levels are shown as they are.
    for (size_t i = 0; i < 5; ++i) {
        // An unblocked setValue would run the ordering rule on half-loaded levels and mark the
        // page as modified.
        const QSignalBlocker block(m_arrLevels[i]);
        m_arrLevels[i]->setValue(LevelOf(doc.*m_design.pLevels, i));
    }
}

void CSettingsAlertsLevels::Apply(CZandrelDoc& doc)
{
    std::vector<std::string>& arrLevels = doc.*m_design.pLevels;
    // Only grows the list; entries after the fifth are kept.
    if (arrLevels.size() < 5)
        arrLevels.resize(5);
    for (size_t i = 0; i < 5; ++i)
        arrLevels[i] = std::to_string(m_arrLevels[i]->value());
}
