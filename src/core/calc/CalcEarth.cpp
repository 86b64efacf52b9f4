// Earth loads by Marston's theory as used in AS/NZS 3725: trench, positive
// projection embankment (with the plane of equal settlement), negative
// projection embankment and jacked pipes. No value is rounded here; loads are
// rounded when the load cases are formed.
#include <cmath>
#include <cstdlib>

#include "calc/Calc.h"
#include "util/Rounding.h"

namespace tovrane {

TCalculator& TCalculator::GetInstance() {
  static TCalculator instance;
  return instance;
}

namespace {

// Below a millimetre of fill the projection coefficients are taken at 1 mm.
double FillForCoefficient(double heightOfFill) {
  return CompareAtPrecision(heightOfFill, 0.001, 0.001) < 0 ? 0.001 : heightOfFill;
}

// Settlement ratio of the plane-of-equal-settlement equation; AS/NZS 3725
// takes r = 1 for rigid pipes whatever the design's settlement ratio.
constexpr double PlaneSettlementRatio = 1.0;

// He is searched on a grid of H / 10000: ten steps of H/10, then H/100,
// H/1000 and H/10000 back and forth across each change of sign.
constexpr long HeUnitsPerFill = 10000;
constexpr long HeFirstStep = 1000;

struct TNegativeProjectionRow {
  double k1Earth, k2Earth, k1Other, k2Other;
};

}  // namespace

double TCalculator::CdtForTrench(double soilKu, double heightOfFill, double trenchWidth) const {
  // 1 - exp(-x) as -expm1(-x): exact also for a small K mu x H / B, where the
  // difference would cancel to 0 (the limit is the whole prism, H / B).
  return -std::expm1(-2.0 * soilKu * heightOfFill / trenchWidth) / (2.0 * soilKu);
}

double TCalculator::HeForPosProj(double soilKu, double heightOfFill, int outsideDiameter,
                                 double projectionRatio) const {
  const double bc = outsideDiameter / 1000.0;
  const double k2 = 2.0 * soilKu;
  const double hb = heightOfFill / bc;
  const double rp = PlaneSettlementRatio * projectionRatio;
  const double rp3 = rp / 3.0;
  auto f = [&](double he) {
    const double x = he / bc;
    const double e = std::exp(k2 * x);
    return (1.0 / k2 + (hb - x) + rp3) * (e - 1.0) / k2 + 0.5 * x * x + rp3 * (hb - x) * e - x / k2 - hb * x -
           rp * hb;
  };
  auto heAt = [&](long n) { return static_cast<double>(n) * heightOfFill / HeUnitsPerFill; };

  // The stepping runs in whole grid units so that accumulated rounding can
  // never leave He a hair short of a bound and end a level one step early.
  long n = 0;
  long step = HeFirstStep;
  long bound = HeUnitsPerFill;
  double f0 = 0.0;
  bool zero = false;
  while (true) {
    const double value = f(heAt(n));
    if (CompareAtPrecision(value, 0.0, 0.001) == 0) {
      zero = true;
      break;
    }
    if (f0 * value < 0.0) {
      // The root lies within the last step: turn back at a tenth of the step.
      bound = n - step;
      if (std::labs(step) == 1) {
        break;  // the next step would be a tenth of a grid unit
      }
      step = -step / 10;
    } else {
      n += step;
      if ((step >= 0 && n > bound) || (step < 0 && n < bound)) {
        break;
      }
    }
    f0 = value;
  }
  // Past the top of the fill the projection is complete.
  if (!zero && n > HeUnitsPerFill) {
    return heightOfFill;
  }
  return heAt(n);
}

double TCalculator::CcForPosProj(double soilKu, double heightOfFill, int outsideDiameter, double he) const {
  const double bc = outsideDiameter / 1000.0;
  const double k2 = 2.0 * soilKu;
  // exp(x) - 1 as expm1(x), which does not cancel for a small K mu.
  if (he >= heightOfFill) {
    return std::expm1(k2 * heightOfFill / bc) / k2;
  }
  const double e = std::exp(k2 * he / bc);
  return std::expm1(k2 * he / bc) / k2 + e * (heightOfFill / bc - he / bc);
}

double TCalculator::CdeForPosProj(double cc, double heightOfFill, int outsideDiameter) const {
  return cc * (outsideDiameter / 1000.0) / FillForCoefficient(heightOfFill);
}

double TCalculator::CnForNegProj(int foundationType, double projectionRatio, double heightOfFill,
                                 double trenchWidth) const {
  const double p = TruncToStep(projectionRatio, 0.5);
  if (CompareAtPrecision(p, 0.0, 0.1) == 0) {
    return 1.0;
  }
  static constexpr TNegativeProjectionRow rows[] = {
      {0.67, 0.17, 0.61, 0.23},  // p' = 0.5
      {0.53, 0.41, 0.47, 0.52},  // p' = 1.0
      {0.44, 0.66, 0.38, 0.81},  // p' = 1.5
      {0.36, 0.92, 0.31, 1.11},  // p' = 2.0 and above
  };
  const TNegativeProjectionRow* row = &rows[3];
  if (CompareAtPrecision(p, 0.5, 0.1) == 0) {
    row = &rows[0];
  } else if (CompareAtPrecision(p, 1.0, 0.1) == 0) {
    row = &rows[1];
  } else if (CompareAtPrecision(p, 1.5, 0.1) == 0) {
    row = &rows[2];
  }
  const bool earth = foundationType == FoundationCode::Earth;
  const double k1 = earth ? row->k1Earth : row->k1Other;
  const double k2 = earth ? row->k2Earth : row->k2Other;
  return k1 * heightOfFill / trenchWidth + k2;
}

double TCalculator::CdnForNegProj(double cn, double heightOfFill, double trenchWidth) const {
  return cn * trenchWidth / FillForCoefficient(heightOfFill);
}

double TCalculator::EarthLoadForTrench(double cdt, double soilDensity, double trenchWidth) const {
  return trenchWidth * trenchWidth * soilDensity * cdt;
}

double TCalculator::EarthLoadForPosProj(double cde, double soilDensity, double heightOfFill,
                                        int outsideDiameter) const {
  return cde * soilDensity * (outsideDiameter / 1000.0) * heightOfFill;
}

double TCalculator::EarthLoadForNegProj(double cdn, double soilDensity, double heightOfFill,
                                        double trenchWidth) const {
  return cdn * soilDensity * trenchWidth * heightOfFill;
}

double TCalculator::EarthLoadForJackingPipe(double cdt, double soilDensity, double soilCohesion,
                                            double trenchWidth) const {
  // Cohesion of the undisturbed soil carries part of the prism; it can carry
  // the whole prism but never pull the pipe upwards, so the load is not below 0.
  const double wg = trenchWidth * trenchWidth * soilDensity * cdt - 2.0 * soilCohesion * trenchWidth * cdt;
  return wg < 0.0 ? 0.0 : wg;
}

namespace {

// The earth load of a design at a height of fill, with the coefficients of
// the formula that applies; trenchControlling is set for a single barrel in a
// trench. Returns false when no formula applies (condition not set).
bool ComputeEarthLoad(const TCalculator& calc, const TDesignData& d, double h, TEarthLoad& load,
                      bool& trenchControlling) {
  const int condition = d.InstallationCondition();
  const int od = d.OutsideDiameter();
  auto positiveProjection = [&] {
    const double he = calc.HeForPosProj(d.SoilKu(), h, od, d.ProjectionRatio());
    const double cc = calc.CcForPosProj(d.SoilKu(), h, od, he);
    const double cde = calc.CdeForPosProj(cc, h, od);
    load.SetHe(he);
    load.SetCc(cc);
    load.SetCde(cde);
    return calc.EarthLoadForPosProj(cde, d.SoilDensity(), h, od);
  };

  // Several barrels side by side act as an embankment over one barrel,
  // whatever the installation condition.
  if (d.MultipleBarrels() || condition == ConditionCode::PositiveProjection) {
    load.SetWg(positiveProjection());
    return true;
  }
  switch (condition) {
    case ConditionCode::TrenchVertical:
    case ConditionCode::TrenchSlopingFromBase:
    case ConditionCode::TrenchSlopingFromTop: {
      const double ct = calc.CdtForTrench(d.SoilKu(), h, d.TrenchWidth());
      const double wgTrench = calc.EarthLoadForTrench(ct, d.SoilDensity(), d.TrenchWidth());
      const double wgEmbank = positiveProjection();
      load.SetCt(ct);
      load.SetWgTrench(wgTrench);
      load.SetWgEmbank(wgEmbank);
      // A trench wider than the transition width behaves as an embankment.
      trenchControlling = !(wgTrench >= wgEmbank);
      load.SetWg(trenchControlling ? wgTrench : wgEmbank);
      return true;
    }
    case ConditionCode::NegativeProjection: {
      const double cn = calc.CnForNegProj(d.FoundationType(), d.ProjectionRatio(), h, d.TrenchWidth());
      const double cdn = calc.CdnForNegProj(cn, h, d.TrenchWidth());
      load.SetCn(cn);
      load.SetCdn(cdn);
      load.SetWg(calc.EarthLoadForNegProj(cdn, d.SoilDensity(), h, d.TrenchWidth()));
      return true;
    }
    case ConditionCode::JackingPipe: {
      const double ct = calc.CdtForTrench(d.SoilKu(), h, d.TrenchWidth());
      load.SetCt(ct);
      load.SetWg(calc.EarthLoadForJackingPipe(ct, d.SoilDensity(), d.SoilCohesion(), d.TrenchWidth()));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void TCalculator::DetermineEarthLoad(TDesign& aDesign, double fillHeight, TEarthLoad& earthLoad) const {
  bool trenchControlling = aDesign.Data().TrenchControlling();
  ComputeEarthLoad(*this, aDesign.Data(), fillHeight, earthLoad, trenchControlling);
  aDesign.Data().SetTrenchControlling(trenchControlling);
}

double TCalculator::EarthLoadAt(const TDesignData& data, double fillHeight) const {
  TEarthLoad load;
  bool trenchControlling = false;
  ComputeEarthLoad(*this, data, fillHeight, load, trenchControlling);
  return load.Wg();
}

}  // namespace tovrane
