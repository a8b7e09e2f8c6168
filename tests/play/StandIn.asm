; Stands in for the game in the tests: a DOS program (nasm -f bin; DOS runs it as a .COM
; program whatever its name) that copies the file SOURCE to TARGET in the current folder.
; With RELEASE defined it then waits until a file of that name appears, so that a test can
; see a play that is still running; a test that failed before releasing it leaves no DOSBox
; behind for long, as it gives up after five minutes. It ends with status 0, 1 when a copy
; step failed, or 2 when it gave up waiting.
;
;   nasm -f bin -DSOURCE='"LEVEL01.CK1"' -DTARGET='"PLAYED.CK1"' [-DRELEASE='"GO"'] -o KEEN1.EXE StandIn.asm
        org 100h

        mov dx, source_name
        mov ax, 3D00h           ; open for reading
        int 21h
        jc failed
        mov [source_handle], ax
        mov dx, target_name
        xor cx, cx
        mov ah, 3Ch             ; create
        int 21h
        jc failed
        mov [target_handle], ax
copy:
        mov bx, [source_handle]
        mov cx, 8000h
        mov dx, buffer
        mov ah, 3Fh             ; read
        int 21h
        jc failed
        test ax, ax
        jz copied
        mov cx, ax
        mov bx, [target_handle]
        mov dx, buffer
        mov ah, 40h             ; write
        int 21h
        jc failed
        jmp copy
copied:
        mov bx, [target_handle]
        mov ah, 3Eh             ; close, so the copy is complete on the disk
        int 21h
%ifdef RELEASE
        xor ax, ax
        mov es, ax
        mov ax, [es:046Ch]      ; the BIOS clock, 18.2 ticks a second
        mov [last_tick], ax
wait_for_release:
        mov dx, release_name
        mov ax, 3D00h
        int 21h
        jnc released
        xor ax, ax
        mov es, ax
        mov ax, [es:046Ch]
        mov bx, ax
        sub ax, [last_tick]     ; ticks since the last look
        mov [last_tick], bx
        cmp ax, 100             ; the clock's reset at midnight counts as none
        ja counted
        add [waited], ax
counted:
        cmp word [waited], 5460 ; five minutes
        jae gave_up
        sti
        hlt                     ; until the next clock tick
        jmp wait_for_release
gave_up:
        mov ax, 4C02h
        int 21h
released:
%endif
        mov ax, 4C00h
        int 21h
failed:
        mov ax, 4C01h
        int 21h

source_name db SOURCE, 0
target_name db TARGET, 0
%ifdef RELEASE
release_name db RELEASE, 0
last_tick dw 0
waited dw 0
%endif
source_handle dw 0
target_handle dw 0
buffer:
