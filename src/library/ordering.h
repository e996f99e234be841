#pragma once
// The orders of the instrument-type table (class and name; brightest first)
// and of the groups window's rows, and the brightness figure of the searches.
#include "platform/types.h"

namespace QS1 {

void SortTypesList();
void SpecialSort();
void SortGroupsList();
void SSwapEm(Integer a, Integer b);
void GroupSwapEm(Integer a, Integer b);
Integer CalcTolmMeasure(Integer i, Single angle);

} // namespace QS1
