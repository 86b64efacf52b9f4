#!/usr/bin/python3
"""Writes EndToEnd.ppr, five designs for the end-to-end analysis test, from a
new project made by tovrane-cli (so every record has the program's defaults).

    /usr/bin/python3 tests/cli/data/make_end_to_end.py build/bin/tovrane-cli tests/cli/data/EndToEnd.ppr
"""
import json
import subprocess
import sys

cli, out = sys.argv[1], sys.argv[2]
subprocess.run([cli, "new", out, "--designs", "5"], check=True)
with open(out, encoding="ascii") as f:
    project = json.load(f)
project["Details"]["Project"] = "End-to-end analysis fixtures"
designs = project["Designs"]


def vehicles(design, considered):
    for v in design["StandardVehicles"]:
        v["Consider"] = v["Id"] in considered


# 1. Trench, W80 only: DN 1200 RRJ, H2 (bedding factor 2.0), 2.0 m of wet clay.
d = designs[0]
d["Data"]["Name"] = "E1 trench W80"
vehicles(d, {"W80(AS/NZS3725)"})

# 2. Positive projection embankment, New Zealand HN, HS2 (2.5), 1.5 m.
d = designs[1]
d["Data"].update({"Name": "E2 embankment HN", "InstallationCondition": 4, "SupportType": 5,
                  "StSupportType": 5, "BeddingFactor": 2.5, "Standard": 2,
                  "FillDepth": 1.5, "HeightOfFill": 1.5})
d["StandardVehicles"] = [
    {"Consider": False, "Id": "HN-85%", "Description": "0.85 HN (lightly trafficked) load",
     "AllowPassing": False, "Passing": False, "LaneWidth": 0.0},
    {"Consider": True, "Id": "HN", "Description": "HN (normal) load",
     "AllowPassing": True, "Passing": False, "LaneWidth": 3.2},
    {"Consider": False, "Id": "HO", "Description": "HO (overweight) load (includes UDL)",
     "AllowPassing": False, "Passing": False, "LaneWidth": 0.0}]

# 3. Jacked pipe under a railway: 1.5 m bore, loose sand with 5 kPa cohesion, 3.0 m, M270.
d = designs[2]
d["Data"].update({"Name": "E3 jacked M270", "InstallationCondition": 6, "JointType": 2,
                  "SoilType": 5, "SoilDensity": 16.0, "SoilKu": 0.1924, "SoilCohesion": 5.0,
                  "TrenchWidth": 1.5, "AlternateWidth": 1.5, "FillDepth": 3.0, "HeightOfFill": 3.0,
                  "WallThickness": 70})  # the wall of a DN 1200 jacking pipe
d["Data"]["RailwayLoad"].update({"Consider": True, "Id": "M270", "Description": "M270 railway load"})
vehicles(d, set())

# 4. Trench at 1.2 m with a water cart in service and a plate rammer during construction.
d = designs[3]
d["Data"].update({"Name": "E4 other and construction", "FillDepth": 1.2, "HeightOfFill": 1.2})
vehicles(d, set())
d["OtherVehicles"] = [{"Consider": True, "Id": "WATERCART",
                       "Description": "Rigid 6x4 water cart at general mass limits",
                       "Impact": 1, "ImpactFactor": 1.0}]
d["ConstructionVehicles"] = [{"Consider": True, "Id": "QORARAM",
                              "Description": "Plate rammer, about 70 kg, 300 mm x 300 mm shoe",
                              "Impact": 1, "ImpactFactor": 1.0, "FillRanges": []}]

# 5. Pumped pressure main: water, 10 kPa surcharge, 0.1 m asphalt, 20 kN point load (live).
d = designs[4]
d["Data"].update({"Name": "E5 pressure main", "PipeApplication": 3, "WeightOfInternalWater": True})
d["Data"]["PumpedPipelinePressureLoad"].update({"Consider": True, "WorkingPressure": 300.0,
                                                "TestPressure": 450.0})
d["Data"]["UniformSurchargeLoad"].update({"Consider": True, "ApplyAs": 2, "SurchargePressure": 10.0})
d["Data"]["FlexiblePavementLoad"].update({"Consider": True, "PavementType": 1, "Density": 21.0,
                                          "Thickness": 0.1})
d["Data"]["PointLoad"].update({"Consider": True, "TreatAs": 2, "DimensionA": 300.0,
                               "DimensionB": 400.0, "LoadOnContactArea": 20.0, "ImpactFactor": 1.2})
vehicles(d, set())


with open(out, "w", encoding="ascii") as f:
    json.dump(project, f, indent=2, sort_keys=True)
