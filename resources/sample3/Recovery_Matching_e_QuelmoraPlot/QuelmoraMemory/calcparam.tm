#1: matching
T = 120 m2/day
a = 240000 m2/day
