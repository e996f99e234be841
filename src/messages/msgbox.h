#pragma once
// The program's message box with numeric styles and result codes, and the bit
// helpers that decode the styles and test the group masks.
#include <QString>
#include "platform/types.h"

class QWidget;
class QPainter;
class QPushButton;

namespace VBMsgBoxNew {

constexpr Integer vbOKOnly = 0;
constexpr Integer vbOKCancel = 1;
constexpr Integer vbYesNoCancel = 3;
constexpr Integer vbYesNo = 4;
constexpr Integer vbCritical = 16;
constexpr Integer vbQuestion = 32;
constexpr Integer vbExclamation = 48;
constexpr Integer vbInformation = 64;
constexpr Integer vbDefaultButton2 = 256;

constexpr Integer vbOK = 1;
constexpr Integer vbCancel = 2;
constexpr Integer vbYes = 6;
constexpr Integer vbNo = 7;

// Shows the box (through the message-box seam) and returns the result code.
Integer vbMsgBox(const QString& prompt, Integer buttons, QWidget* parent = nullptr);
QString vbTab();

} // namespace VBMsgBoxNew

namespace vbSupportLib {

void BitSet(Integer& x, Integer bit);
// An exclusive-or: callers test the bit first, so it ends cleared.
void BitClear(Integer& x, Integer bit);
bool BitTest(Integer x, Integer bit);
bool BitTestAll(Integer x, Integer mask);
void Circle(QPainter& g, Integer x, Integer y, Integer r);
void SwapOKCancel(QPushButton* first, QPushButton* second);

} // namespace vbSupportLib
