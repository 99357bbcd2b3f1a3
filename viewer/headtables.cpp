/*
 * Sizes every table to mmhead entries, which is at least 1 even for a capacity below 1. Every size
 * and every element count starts at 1.
 */
#include "viewer/headtables.h"

namespace zv {

HeaderTables::HeaderTables(int capacity)
    : mmhead(capacity < 1 ? 1 : capacity),
      headers(4, std::size_t(mmhead)),
      dataTypes(2, std::size_t(mmhead)),
      longNames(70, std::size_t(mmhead)),
      sizes(std::size_t(mmhead) * MAXDIM, 1),
      stringLengths(std::size_t(mmhead), 0),
      outputFlags(3, std::size_t(mmhead)),
      coefficients(COEFFICIENT_TEXT, std::size_t(mmhead)),
      elementCounts(std::size_t(mmhead), 1) {}

}  // namespace zv
