 URBS Unified River Basin Simulator   Version 6.30
 Run: Q100 design storm, 9 hour duration

DATA PARAMETERS : Locations =  3  Values =    4
 ---------------------------------------------------------
                   Outlet   Dam_In   Town_Br
                   Calc     Calc     Calc
      0.00         0.000    0.000
                   0.000
      0.50         1.250    0.830
                   0.410
      1.00         3.600    2.975
                   1.230
      1.50         2.100    1.640
                   0.960
