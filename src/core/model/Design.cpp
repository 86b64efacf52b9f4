/*
 * Removes entries from the design's three load lists by index, and builds the design's field table
 * once. That table lists the vehicle fields first, then Data and the lists, in the order a tree is
 * loaded.
 */
#include "model/Design.h"

namespace tovrane {

void TDesign::RemoveEarthLoad(std::size_t index) { EraseAt(FEarthLoads, index); }
void TDesign::RemoveLiveLoad(std::size_t index) { EraseAt(FLiveLoads, index); }
void TDesign::RemoveLoadCase(std::size_t index) { EraseAt(FLoadCases, index); }

const TRecordTable& TDesign::JsonTable() {
  static const TRecordTable table = [] {
    std::vector<TFieldSpec> fields;
    AddVehicleFields<TDesign>(fields);
    fields.push_back(TFieldSpec::Of<TDesign, &TDesign::FData>("Data"));
    fields.push_back(TFieldSpec::Of<TDesign, &TDesign::FEarthLoads>("EarthLoads"));
    fields.push_back(TFieldSpec::Of<TDesign, &TDesign::FLiveLoads>("LiveLoads"));
    fields.push_back(TFieldSpec::Of<TDesign, &TDesign::FLoadCases>("LoadCases"));
    // Zone i is element i - 1.
    fields.push_back(TFieldSpec::Of<TDesign, &TDesign::FQuantities>("Quantities"));
    // TRecordTable cannot be copied, so this works only because C++17 builds the returned prvalue
    // directly in the static.
    return TRecordTable(std::move(fields));
  }();
  return table;
}

}  // namespace tovrane
