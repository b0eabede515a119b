x_HLin, y_HLin
-4,0.437
0,0.437
/, /
