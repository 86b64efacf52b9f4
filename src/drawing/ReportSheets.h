// The printed sheets that document how a design is built and calculated: the
// Pipe Installation and Quantities Sheet, the Detailed Load Report and the
// Installation Specification of a support type. What they say comes from the
// core (sheets/InstallationSheet.h, sheets/LoadReport.h, export/InstallationSpec.h).
#pragma once

#include "DesignSheets.h"
#include "calc/Details.h"
#include "sheets/LoadReport.h"

namespace tovrane {

// Sheet 2: the installation parameters and diagram, the quantities and
// compaction of each zone, the grading of the select fill, the construction
// equipment allowed and the design notes. One page when all of it fits,
// otherwise the equipment and notes on a second.
class TIsDrawer final : public TTovraneDrawer {
 public:
  using TTovraneDrawer::TTovraneDrawer;
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  int QuantitiesHeight();
  int GradingHeight();
  int EquipmentHeight();
  void DrawQuantities(int& y);
  void DrawGrading(int& y);
  void DrawEquipment(int& y);
  // Text cut from its end, with "...", until it fits between x1 and x2.
  QString Shortened(const QString& text, int width);
};

// Sheet 3: the load case tables, then the calculation lines of every
// in-service load case in groups that are never split across pages.
class TLrDrawer final : public TTovraneDrawer {
 public:
  TLrDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project);
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  // A line of a group as printed: its heading, a calculation line (or the
  // part of one that fits the width), or the empty line after the group.
  struct TLine {
    QString Text;
    bool Heading = false;
    bool Italic = false;
  };
  // Lines of groups placed on a page: group, first and last of its lines.
  struct TPlaced {
    std::size_t Group = 0;
    int First = 0;
    int Last = 0;
  };
  const std::vector<std::vector<TPlaced>>& Plan();
  int TablesHeight();

  TCalculationDetails FDetails;
  std::vector<TReportGroup> FGroups;
  std::vector<std::vector<TLine>> FLines;  // of each group
  std::vector<std::vector<TPlaced>> FPlan;
  bool FPlanned = false;
};

// The Installation Specification of support type 1-6 (U to HS3): two pages
// for U, three for the others, none for any other code. No design.
class TSpDrawer final : public TTovraneDrawer {
 public:
  TSpDrawer(const TPageDevice& device, int supportType);
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  void DrawSpecTable(int& y, int table);
  int FSupportType = 0;
};

}  // namespace tovrane
