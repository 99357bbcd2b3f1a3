 
 !
 !   Header array file shown as text by QUIBEL.
 !
 
 
 
 !  +++  INFORMATION ABOUT THIS PRINT FILE  +++
 
  
 ! (This QUIBEL Print file is 'gams.gms'.)
 
 ! This file was created at hh:mm:ss on DD-MON-YY by the program
 !  <QUIBEL  Version 4.0 ZV2612  August 1997>
 ! which accesses some of the routines in the ZORVANT software release
 !  <ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>
 
 
 !  +++  END OF INFORMATION ABOUT THIS PRINT FILE  +++
 
 
 
 ! Information about the Header Array file  'gams.har' you are examining.
 
 !  This file was created at hh:mm:ss on DD-MON-YY by the program
 !    HAMAKE   header array files for the tests
 !  which accesses some of the routines in the ZORVANT software release
 !    <ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>
 
 
  ! There is no HISTORY information on this old  HEADER ARRAY file.
 
 ! NO  NAME  TYPE  ARRAY DIMENSIONS     LONG NAME or COEFFICIENT NAME
 ! --  ----  ----  ----------------     -----------------------------
 
 !  1  FIXT    RE  3                    one year only
 !                           FIXED(COM,"y2000":TIME)
 !  2  FLOW    RE  3x2x3                flows between commodities by region
 !                           FLOWS(COM,REG,com)
 !  3  LONG    RE  2x2                  nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn end
 !                           ABCDEFGHIJKL(REG,SOURCE_TYPES)
 !  4  RL3D    RL  3x2x2                real array 3 x 2 x 2
 !  5  SALE    RE  3x2                  sales by commodity and region
 !                           SALES(COM,REG)
 !  6  XXCD    1C  1 str, len 70        CREATION INFORMATION
 !  7  XXCR    1C  2 str, len 70        CREATION INFORMATION
 !  8  ZERO    RE  2                    all zero
 !                           NIL(REG)
 
PARAMETER SALES( COM, REG) "SALES(COM,REG): 3x2: sales by commodity and region" /
 
agric.north    0.150000000000E+01
servs.north   -0.250000000000E+01
agric.south    0.400000000000E+01
servs.south    0.100000004750E-02
 
/;
 
PARAMETER FLOWS( COM, REG, COM) "FLOWS(COM,REG,com): 3x2x3: flows between commodities by region" /
 
agric.north.agric   -0.100000000000E+01
manuf.north.agric   -0.875000000000E+00
servs.north.agric   -0.750000000000E+00
agric.south.agric   -0.625000000000E+00
manuf.south.agric   -0.500000000000E+00
servs.south.agric   -0.375000000000E+00
agric.north.manuf   -0.250000000000E+00
manuf.north.manuf   -0.125000000000E+00
agric.south.manuf    0.125000000000E+00
manuf.south.manuf    0.250000000000E+00
servs.south.manuf    0.375000000000E+00
agric.north.servs    0.500000000000E+00
manuf.north.servs    0.625000000000E+00
servs.north.servs    0.750000000000E+00
agric.south.servs    0.875000000000E+00
manuf.south.servs    0.100000000000E+01
servs.south.servs    0.112500000000E+01
 
/;
