#1: horizontal straight-line
T = 200.0567 m2/day
