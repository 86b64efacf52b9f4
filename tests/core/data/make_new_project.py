#!/usr/bin/env python3
"""Writes NewProject.ppr: the project file of a new project holding one new
design, as the project file format lays it out, from the key lists and the
default values typed here by hand. It shares nothing with the program's own
writer, so a key spelt or typed differently there shows up as a difference.

Usage: make_new_project.py NewProject.ppr
"""
import sys


class F(float):
    """A value written as a JSON float (always with a fraction)."""


def fmt_float(v):
    # Up to 15 significant digits, a decimal point always, signed exponents of
    # at least three digits.
    s = '%.15g' % v
    mant, _, exp = s.partition('e')
    if '.' not in mant:
        mant += '.0'
    if exp:
        sign = '-' if exp[0] == '-' else '+'
        mant += 'e' + sign + exp.lstrip('+-').rjust(3, '0')
    return mant


def esc(s):
    out = '"'
    for ch in s:
        if ch == '"':
            out += '\\"'
        elif ch == '\\':
            out += '\\\\'
        elif ch == '/':
            out += '\\/'
        elif 32 <= ord(ch) < 128:
            out += ch
        else:
            raise ValueError('only plain ASCII text is expected here: %r' % s)
    return out + '"'


def write(v, indent):
    """Two spaces a level, keys in ascending order of character codes, CR LF."""
    if isinstance(v, dict):
        if not v:
            return '{}'
        items = [' ' * (indent + 2) + esc(k) + ': ' + write(v[k], indent + 2)
                 for k in sorted(v, key=lambda k: [ord(c) for c in k])]
        return '{\r\n' + ',\r\n'.join(items) + '\r\n' + ' ' * indent + '}'
    if isinstance(v, list):
        if not v:
            return '[]'
        items = [' ' * (indent + 2) + write(e, indent + 2) for e in v]
        return '[\r\n' + ',\r\n'.join(items) + '\r\n' + ' ' * indent + ']'
    if isinstance(v, bool):
        return 'true' if v else 'false'
    if isinstance(v, F):
        return fmt_float(v)
    if isinstance(v, int):
        return str(v)
    if isinstance(v, str):
        return esc(v)
    raise TypeError(v)


def standard_vehicle(id_, description, allow_passing, lane_width):
    return {'Consider': False, 'Id': id_, 'Description': description,
            'AllowPassing': allow_passing, 'Passing': False, 'LaneWidth': F(lane_width)}


# The Australian standard's vehicles, in the order the standard offers them.
STANDARD_VEHICLES = [
    standard_vehicle('W80(AS/NZS3725)', 'W80 wheel load', False, 0.0),
    standard_vehicle('A160(AS/NZS3725)', 'A160 axle load', False, 0.0),
    standard_vehicle('M1600(AS/NZS3725)', 'M1600 moving traffic load (includes UDL)', True, 3.2),
    standard_vehicle('S1600(AS/NZS3725)', 'S1600 stationary traffic load (includes UDL)', True, 3.2),
    standard_vehicle('HLP400', 'HLP400 heavy load platform', False, 0.0),
]


def load_inputs():
    # Test pressure of 90 kPa working pressure: max(90 + 150, 1.25 x 90) = 240 for
    # gravity and max(240, 1.5 x 90) = 240 pumped, both limited to 2.4 x 90 = 216.
    return {
        'RailwayLoad': {'Consider': False, 'Id': '300LA', 'Description': '300LA railway load',
                        'SleeperType': 2, 'SleeperLength': F(2.44), 'DualTracks': False,
                        'TrackSpacing': F(3.0)},
        'FlexiblePavementLoad': {'Consider': False, 'PavementType': 1, 'Density': F(21.0),
                                 'Thickness': F(0.0)},
        'PointLoad': {'Consider': False, 'TreatAs': 1, 'DimensionA': F(10.0), 'DimensionB': F(10.0),
                      'LoadOnContactArea': F(10.0), 'ImpactFactor': F(1.0)},
        'UniformSurchargeLoad': {'Consider': False, 'ApplyAs': 2, 'SurchargePressure': F(15.0)},
        'GravityPipelinePressureLoad': {'Consider': False, 'DynamicEffects': 1,
                                        'WorkingPressure': F(90.0), 'TestPressure': F(216.0)},
        'PumpedPipelinePressureLoad': {'Consider': False, 'DynamicEffects': 1,
                                       'WorkingPressure': F(90.0), 'TestPressure': F(216.0)},
    }


# Bed, haunch and side 1.2; overlay and backfill that of wet clay; compressible 1.0.
BULKING_FACTORS = [F(1.2), F(1.2), F(1.2), F(1.5), F(1.5), F(1.0)]

SETTINGS_DATA = dict(
    PipeApplication=1, JointType=3, PipelineOrientation=3, InstallationCondition=1,
    SoilType=1, SoilDensity=F(20.0), SoilKu=F(0.11), SoilCohesion=F(0.0), FoundationType=1,
    SettlementRatio=F(1.0), FillAs=1, SupportType=3, Standard=1, ApplySM1600=False,
    WeightOfInternalWater=False, InServiceDistribution=1, ConstructionDistribution=1,
    BulkingFactors=BULKING_FACTORS, **load_inputs())

# DN 1200 rubber ring joint: D 1372, wall 73, collar 89 -> socket 1372 + 2 x 89 = 1550.
D, SOCKET = 1372, 1550
MIN_SPACING = max(SOCKET - D + 50, 150)                     # 228
# 228.666... (D above 1200), a whole millimetre, halves up: 229
BARREL_SPACING = float(int(max(D / 6, MIN_SPACING) + 0.5))
SOCKET_SPACING = float(round(BARREL_SPACING - (SOCKET - D)))  # 229 - 178 = 51
SIDE_CLEARANCE = max(D / 6, MIN_SPACING) / 1000             # D above 600
TRENCH_WIDTH = round(2 * SIDE_CLEARANCE + D / 1000, 3)      # 1.829333 -> 1.829

DESIGN_DATA = dict(
    Name='Design01', Status=2, PipeApplication=1, JointType=3, NominalDiameter=1200,
    OutsideDiameter=D, WallThickness=73, SocketDiameter=SOCKET, MultipleBarrels=False,
    NumberOfBarrels=2, BarrelSpacing=F(BARREL_SPACING), SocketSpacing=F(SOCKET_SPACING),
    PipelineOrientation=3, InstallationCondition=1, SoilType=1, SoilDensity=F(20.0),
    SoilKu=F(0.11), SoilCohesion=F(0.0), FoundationType=1, SettlementRatio=F(1.0),
    TrenchWidth=F(TRENCH_WIDTH), AlternateWidth=F(TRENCH_WIDTH), FillAs=1, FillDepth=F(2.0),
    HeightOfFill=F(2.0), ProjectionHeight=F(D * 0.7 / 1000), ProjectionRatio=F(0.7),
    SlopeOfWall=F(4.0), SupportType=3, BeddingFactor=F(2.0), Standard=1, ApplySM1600=False,
    WeightOfInternalWater=False, InServiceDistribution=1, ConstructionDistribution=1,
    EffectiveHeightOfFill=F(0.0), InternalWater=F(0.0), UniformSurcharge=F(0.0),
    TrenchControlling=False, WorstLoadCase=0, ControllingLoads='', MinimumTestLoad='',
    PipeLoadClass=0, TestCrackLoad=F(0.0), OverStress=0, ReserveCapacity=0,
    AdjustPipeLoadClass=False, StPipeLoadClass=0, AdjustSupportType=False, StSupportType=3,
    StBeddingFactor=F(0.0), ExcavationVolume=F(0.0), GroutVolume=F(0.0),
    BulkingFactors=BULKING_FACTORS, **load_inputs())

EMPTY_QUANTITY = dict(Depth=F(0.0), BulkingFactor=F(0.0), Solid=F(0.0), Loose=F(0.0))

ROOT = {
    'Signature': 'PPR302',
    # The date of the save replaces the y, m and d letters when the test compares.
    'Details': dict(JobNumber='', ModifiedOn='yyyymmddT000000', Designer='', Company='',
                    Client='', Project='New Project', Description='', Notes=''),
    'Settings': dict(StandardVehicles=STANDARD_VEHICLES, OtherVehicles=[], ConstructionVehicles=[],
                     Data=SETTINGS_DATA),
    'Designs': [dict(StandardVehicles=STANDARD_VEHICLES, OtherVehicles=[], ConstructionVehicles=[],
                     Data=DESIGN_DATA, EarthLoads=[], LiveLoads=[], LoadCases=[],
                     Quantities=[dict(EMPTY_QUANTITY) for _ in range(6)])],
}

if __name__ == '__main__':
    with open(sys.argv[1], 'w', newline='') as out:
        out.write(write(ROOT, 0) + '\r\n')
