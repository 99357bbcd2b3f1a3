 
 !
 !   Header array file shown as text by QUIBEL.
 !
 
 
 
 !  +++  INFORMATION ABOUT THIS PRINT FILE  +++
 
  
 ! (This QUIBEL Print file is 'v.ss'.)
 
 ! This file was created at hh:mm:ss on DD-MON-YY by the program
 !  <QUIBEL  Version 4.0 ZV2612  August 1997>
 ! which accesses some of the routines in the ZORVANT software release
 !  <ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>
 
 
 !  +++  END OF INFORMATION ABOUT THIS PRINT FILE  +++
 
 
 
 ! Information about the Header Array file  'v.har' you are examining.
 
 !  This file was created at hh:mm:ss on DD-MON-YY by the program
 !    HAMAKE   header array files for the tests
 !  which accesses some of the routines in the ZORVANT software release
 !    <ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>
 
 
 ! History information on old HEADER ARRAY file is:
 
 !   ***  USER  hamake
 !  *** DATE   9 July 1998
 ! A file for the tests.
 
 ! NO  NAME  TYPE  ARRAY DIMENSIONS     LONG NAME or COEFFICIENT NAME
 ! --  ----  ----  ----------------     -----------------------------
 
 !  1  CHRS    1C  4 str, len 8         strings of length 8, one blank
 !  2  EMPT    2R  0x3                  an empty real matrix
 !  3  FLOW    RE  3x2x3                flows between commodities by region
 !                           FLOWS(COM,REG,COM,"y2000":TIME)
 !  4  INTS    2I  3x4                  integers 3 x 4
 !  5  R314    RL  3x1x4                3 x 1 x 4
 !  6  R4D2    RL  2x3x2x2              four effective dimensions 2x3x2x2
 !  7  REAL    2R  2x3                  reals 2 x 3
 !  8  RL3D    RL  3x2x2                real array 3 x 2 x 2
 !  9  SALE    RE  3x2                  sales by commodity and region
 !                           SALES(COM,REG)
 ! 10  VECT    RL  10                   a vector of 10
 ! 11  WIDE    RL  2x1x10               rows of 10 behind a size of 1
 ! 12  XXCD    1C  1 str, len 70        CREATION INFORMATION
 ! 13  XXCR    1C  2 str, len 70        CREATION INFORMATION
 ! 14  XXHS    1C  3 str, len 60        HISTORY OF THIS HEADER ARRAY FILE
 ! 15  ZERO    RL  2x0x3
