 URBS Unified River Basin Simulator   Version 6.30
 Run: Recorded event, January 2001
 Catchment area (km2):   112.40
DATA PARAMETERS : Locations=2 Values=5
 --------------------------------------------------------
 Date and time           Outlet   Dam_In
                         Calc     Calc
Wed Jan 31 2001 23:00:00    0.000    0.000
Wed Jan 31 2001 23:30:00   12.400    8.150
Thu Feb 01 2001 00:00:00   37.920   25.600
Thu Feb 01 2001 00:30:00   30.100   21.030
Thu Feb 01 2001 01:00:00   14.700   10.880
