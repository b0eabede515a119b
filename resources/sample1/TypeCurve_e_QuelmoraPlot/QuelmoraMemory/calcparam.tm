#1: type-line
T = 200 m2/day
a = 2000000 m2/day
