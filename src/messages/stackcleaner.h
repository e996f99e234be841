#pragma once
// Readable call stacks for the bug report: each frame text of a failure
// ("Module.Routine%<result codes>%<parameter codes>") becomes one declaration
// line such as "Function QS1.CalcTolmMeasure( int64, single ) as int64".
#include <QString>
#include <QStringList>
#include "platform/failures.h"

namespace StackCleaner {

// The readable line of every frame of the failure's stack, in order, leaving
// out frames whose line is empty.
QStringList CleanStack(const RuntimeException& failure);
// The same for a list of frame texts.
QStringList CleanStack(const std::vector<QString>& frames);

// The readable line of one frame text, or an empty text for a dropped frame.
QString CleanMangledFunction(const QString& frame);

// One type name per type in the codes, in order.
QStringList ParseParams(const QString& codes);

} // namespace StackCleaner
