DATA PARAMETERS : Locations = 1  Values = 2
