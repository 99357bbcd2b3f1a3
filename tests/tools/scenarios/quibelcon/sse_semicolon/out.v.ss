 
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
 !
 ! Character array of size 4x8 from header "CHRS"
 !
 ! Long name of this array is
 ! 'strings of length 8, one blank'.
 !
 4 strings length 8 header "CHRS"  longname
  "strings of length 8, one blank" ;
alpha
beta  x
 
ZZZZZZZZ
 !
 ! Real array of size 0x3 from header "EMPT"
 !
 ! Long name of this array is
 ! 'an empty real matrix'.
 !
 !
 ! Real array of size 3x2x3 from header "FLOW"
 !
 ! Long name of this array is
 ! 'flows between commodities by region'.
 !
 !
 ! Coefficient from which this array was written
 coefficient FLOWS(COM,REG,COM,"y2000":TIME)
 
 ! (The next array is shown as 3 matrices - each of size 3x2.)
 ! (This array is shown as 3 matrices - each of size 3x2.)
 
 ! The matrix FLOWS(%1,%2,"agric") with %1 in COM and %2 in REG. +++++++++++++
             ;north          ;south          ;
 agric       ;   0.125000    ;   0.500000    ;
 manuf       ;   0.250000    ;   0.625000    ;
 servs       ;   0.375000    ;   0.750000    ;
 
 ! The matrix FLOWS(%1,%2,"manuf") with %1 in COM and %2 in REG. +++++++++++++
             ;north          ;south          ;
 agric       ;   0.875000    ;    1.25000    ;
 manuf       ;    1.00000    ;    1.37500    ;
 servs       ;    1.12500    ;    1.50000    ;
 
 ! The matrix FLOWS(%1,%2,"servs") with %1 in COM and %2 in REG. +++++++++++++
             ;north          ;south          ;
 agric       ;    1.62500    ;    2.00000    ;
 manuf       ;    1.75000    ;    2.12500    ;
 servs       ;    1.87500    ;    2.25000    ;
 
 !
 ! Integer array of size 3x4 from header "INTS"
 !
 ! Long name of this array is
 ! 'integers 3 x 4'.
 !
   -5000015;  -2000006;   1000003;   4000012;
   -4000012;  -1000003;   2000006;   5000015;
   -3000009;         0;   3000009;-2147483648;
 !
 ! Real array of size 3x1x4 from header "R314"
 !
 ! Long name of this array is
 ! '3 x 1 x 4'.
 !
 
 ! Showing this as an array of size 3x4
    -9375.00    ;   -5625.00    ;   -1875.00    ;    1875.00    ;
    -8125.00    ;   -4375.00    ;   -625.000    ;    3125.00    ;
    -6875.00    ;   -3125.00    ;    625.000    ;    4375.00    ;
 
 !
 ! Real array of size 2x3x2x2 from header "R4D2"
 !
 ! Long name of this array is
 ! 'four effective dimensions 2x3x2x2'.
 !
 
 ! (The next array is shown as 4 matrices - each of size 2x3.)
    -9375.00    ;   -6875.00    ;   -4375.00    ;
    -8125.00    ;   -5625.00    ;   -3125.00    ;
 
    -1875.00    ;    625.000    ;    3125.00    ;
    -625.000    ;    1875.00    ;    4375.00    ;
 
     5625.00    ;    8125.00    ;    10625.0    ;
     6875.00    ;    9375.00    ;    11875.0    ;
 
     13125.0    ;    15625.0    ;    18125.0    ;
     14375.0    ;    16875.0    ;    19375.0    ;
 
 !
 ! Real array of size 2x3 from header "REAL"
 !
 ! Long name of this array is
 ! 'reals 2 x 3'.
 !
    0.100000    ;   3.402823E+38;   -0.00000    ;
   -1.500000E-07;   0.333333    ;    12345.7    ;
 
 !
 ! Real array of size 3x2x2 from header "RL3D"
 !
 ! Long name of this array is
 ! 'real array 3 x 2 x 2'.
 !
 
 ! (The next array is shown as 2 matrices - each of size 3x2.)
    -1.00000    ;  -0.250000    ;
   -0.750000    ;    0.00000    ;
   -0.500000    ;   0.250000    ;
 
    0.500000    ;    1.25000    ;
    0.750000    ;    1.50000    ;
     1.00000    ;    1.75000    ;
 
 !
 ! Real array of size 3x2 from header "SALE"
 !
 ! Long name of this array is
 ! 'sales by commodity and region'.
 !
 !
 ! Coefficient from which this array was written
 coefficient SALES(COM,REG)
             ;north          ;south          ;
 agric       ;    1.50000    ;    4.00000    ;
 manuf       ;    2.25000    ;    0.00000    ;
 servs       ;   -3.00000    ;   1.000000E-03;
 
 !
 ! Real array of size 10 from header "VECT"
 !
 ! Long name of this array is
 ! 'a vector of 10'.
 !
    -9375.00    ;
    -8125.00    ;
    -6875.00    ;
    -5625.00    ;
    -4375.00    ;
    -3125.00    ;
    -1875.00    ;
    -625.000    ;
     625.000    ;
     1875.00    ;
 
 !
 ! Real array of size 2x1x10 from header "WIDE"
 !
 ! Long name of this array is
 ! 'rows of 10 behind a size of 1'.
 !
 
 ! Showing this as an array of size 2x10
    -9375.00    ;   -6875.00    ;   -4375.00    ;   -1875.00    ;    625.000    ;    3125.00    ;    5625.00    ;    8125.00    ;    10625.0    ;    13125.0    ;
    -8125.00    ;   -5625.00    ;   -3125.00    ;   -625.000    ;    1875.00    ;    4375.00    ;    6875.00    ;    9375.00    ;    11875.0    ;    14375.0    ;
 
 !
 ! Real array of size 2x0x3 from header "ZERO"
 
 ! (The next array is shown as 3 matrices - each of size 2x0.)
