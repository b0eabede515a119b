#1: straight-line
T = 200.2816 m2/day
a = 2025461 m2/day
