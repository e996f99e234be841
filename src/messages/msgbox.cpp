/*
 * Turns a numeric style into a message specification, lets the message-box seam show it, and turns
 * the pressed button back into a numeric result. The style is decoded by asking whether all bits
 * of a group are set, so groups that share bits are tested from the larger to the smaller. The bit
 * and drawing helpers keep no state.
 */
#include "messages/msgbox.h"
#include "platform/seams.h"
#include <QPainter>

namespace vbSupportLib {

void BitSet(Integer& x, Integer bit) { x = x | (Integer(1) << bit); }
void BitClear(Integer& x, Integer bit) { x = x ^ (Integer(1) << bit); }
bool BitTest(Integer x, Integer bit) { return (x & (Integer(1) << bit)) > 0; }

// Compares bits 0 to 15 only. A mask with none of them set gives false, so a style of 0 is met by
// defaults, not by a test.
bool BitTestAll(Integer x, Integer mask)
{
    bool answer = false;
    for (Integer i = 0; i <= 15; ++i) {
        if (BitTest(mask, i)) {
            if (!BitTest(x, i)) return false;
            answer = true;
        }
    }
    return answer;
}

// The "current colour" of a drawing surface is its pen colour.
void Circle(QPainter& g, Integer x, Integer y, Integer r)
{
    g.save();
    // Must come before the pen is set to none, which would lose its colour.
    g.setBrush(g.pen().color());
    g.setPen(Qt::NoPen);
    g.drawEllipse(QRectF(double(x - r), double(y - r), double(2 * r), double(2 * r)));
    g.restore();
}

void SwapOKCancel(QPushButton*, QPushButton*) {}

} // namespace vbSupportLib

namespace VBMsgBoxNew {

using vbSupportLib::BitTestAll;

Integer vbMsgBox(const QString& prompt, Integer buttons, QWidget* parent)
{
    qs::MessageSpec m;
    m.text = prompt;
    m.parent = parent;
    // 48 is 32 + 16, so it would also pass both tests below.
    if (BitTestAll(buttons, 48)) m.icon = qs::MessageSpec::Caution;
    else if (BitTestAll(buttons, 16)) m.icon = qs::MessageSpec::Stop;
    else if (BitTestAll(buttons, 32)) m.icon = qs::MessageSpec::Question;
    else if (BitTestAll(buttons, 64)) m.icon = qs::MessageSpec::Note;

    m.actionCaption = QStringLiteral("OK");
    m.defaultButton = qs::MessageSpec::ActionDefault;
    m.cancelVisible = false;
    // 3 includes the bit of 1 and goes first. Style 292 (256 + 32 + 4) gives Yes and No, the
    // question icon and No as default.
    if (BitTestAll(buttons, 3)) {
        m.actionCaption = QStringLiteral("Yes");
        m.alternateVisible = true;
        m.alternateCaption = QStringLiteral("No");
        m.cancelVisible = true;
    } else if (BitTestAll(buttons, 1)) {
        m.cancelVisible = true;
    } else if (BitTestAll(buttons, 4)) {
        m.actionCaption = QStringLiteral("Yes");
        m.alternateVisible = true;
        m.alternateCaption = QStringLiteral("No");
    }
    if (BitTestAll(buttons, 256)) m.defaultButton = qs::MessageSpec::AlternateDefault;

    const bool yesNo = BitTestAll(buttons, 3) || BitTestAll(buttons, 4);
    switch (qs::seams().messageBox(m)) {
    case qs::MessageButton::Action: return yesNo ? vbYes : vbOK;
    case qs::MessageButton::Alternate: return yesNo ? vbNo : 0;
    case qs::MessageButton::Cancel: return vbCancel;
    default: return 0;
    }
}

QString vbTab() { return QStringLiteral("\t"); }

} // namespace VBMsgBoxNew
