DATA PARAMETERS : Locations = 2  Values = 3
 -----------------------------------------------
                   Outlet   Dam      Dam
                   Calc     Calc     Recd
      0.00         0.000    0.000    0.200
      1.00         5.500    4.100    3.900
      2.00         2.250    1.700    4.350
