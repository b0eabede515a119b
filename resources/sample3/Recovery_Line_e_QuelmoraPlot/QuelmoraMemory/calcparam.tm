#1: straight-line
T = 122.5397 m2/day
a = 285151.9 m2/day
