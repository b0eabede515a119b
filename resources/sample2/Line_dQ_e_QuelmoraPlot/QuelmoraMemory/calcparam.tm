#1: straight-line
T = 151.6945 m2/day
a = 820291.2 m2/day
